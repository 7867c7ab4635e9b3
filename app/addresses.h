// The maker's two fixed addresses: where donations are mailed, and the web page the header
// links to. Plain ASCII: the mail address goes into mailto: links without encoding.
#pragma once

namespace vexospende {

inline constexpr char kDonationAddress[] = "controllers@vexo-audio.com";
inline constexpr char kMakerWebPage[] = "https://vexo-audio.com";
// The web page as the header shows it.
inline constexpr char kMakerWebDomain[] = "vexo-audio.com";

} // namespace vexospende
