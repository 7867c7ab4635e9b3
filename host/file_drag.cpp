// The outgoing file drag: a data object offering the file list as CF_HDROP and a drop
// source that follows the left button and Escape, handed to DoDragDrop.
#include "host/file_drag.h"

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>

namespace vexo {

namespace {

// The size of the DROPFILES header (offset of the list, drop point, NC flag, wide flag), where the
// path list starts.
constexpr uint32_t kFileListOffset = 20;

bool isFileDropFormat(const FORMATETC* format) { return format->cfFormat == CF_HDROP; }

// Reference counting and the interface query of a COM object with one interface besides
// IUnknown; the object deletes itself with its last reference.
template <class Interface>
class ComObject : public Interface {
 public:
  // Answers IUnknown and the single interface passed by the derived class. Each success adds a
  // reference the caller must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, interfaceId_)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  // The virtual destructor lets the last Release delete the derived object completely.
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  explicit ComObject(REFIID interfaceId) : interfaceId_(interfaceId) {}
  virtual ~ComObject() = default;

 private:
  // Refers to the global IID constants passed by DropSource and DataObject, which outlive every
  // object.
  const IID& interfaceId_;
  // Starts at one for the creator's reference, which startFileDrag releases after the drag.
  LONG references_ = 1;
};

class DropSource : public ComObject<IDropSource> {
 public:
  DropSource() : ComObject(IID_IDropSource) {}

  // Escape cancels. Otherwise the drag goes on while the left button is held and drops when it is
  // released.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    if (escapePressed) return DRAGDROP_S_CANCEL;
    return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  // The system's standard drag cursors are shown.
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

class DataObject : public ComObject<IDataObject> {
 public:
  explicit DataObject(std::vector<std::uint8_t> block) : ComObject(IID_IDataObject), block_(std::move(block)) {}

  // Each call hands out a fresh copy of the stored record. With pUnkForRelease null, the receiver
  // owns the medium and frees it.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    // Only CF_HDROP in global memory is offered; every other request is refused.
    if (!isFileDropFormat(format) || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, block_.size());
    if (!copy) return E_OUTOFMEMORY;
    void* bytes = GlobalLock(copy);
    if (!bytes) {
      GlobalFree(copy);
      return E_OUTOFMEMORY;
    }
    std::memcpy(bytes, block_.data(), block_.size());
    GlobalUnlock(copy);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (!isFileDropFormat(format)) return DV_E_CLIPFORMAT;
    return (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_TYMED;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // The out structure's target device is cleared even though no canonical format is given.
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // Only for reading: lists the single CF_HDROP format, where lindex -1 means the whole data.
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC fileDrop = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &fileDrop, formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<std::uint8_t> block_;
};

// Writes the value in machine byte order at byte `at`; the caller sizes the vector beforehand.
void putUint32(std::vector<std::uint8_t>& bytes, size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof(value));
}

}  // namespace

// A missing flag also counts as no drag for isDragRunning.
void createDragState(DragState& state) { state.running = std::make_unique<bool>(false); }

void destroyDragState(DragState& state) { state.running.reset(); }

bool isDragRunning(const DragState& state) { return state.running && *state.running; }

// Always 0, since DoDragDrop runs its own loop and nothing is left to poll.
int pollDragState() { return 0; }

// Example: "C:/a" and "D:/b" become "C:\a", a zero, "D:\b", a zero and the final zero, which is 11
// units. The block is 20 + 22 = 42 bytes.
std::vector<std::uint8_t> dropFilesBlock(const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) {
    const int length = static_cast<int>(path.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, path.data(), length, nullptr, 0);
    // A path that fails to convert adds no characters, only its zero unit.
    std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0) MultiByteToWideChar(CP_UTF8, 0, path.data(), length, wide.data(), units);
    for (wchar_t& unit : wide) {
      if (unit == L'/') unit = L'\\';
    }
    list += wide;
    list.push_back(L'\0');
  }
  list.push_back(L'\0');

  // Zero-filled, so the drop point and the NC flag stay 0.
  std::vector<std::uint8_t> block(kFileListOffset + list.size() * sizeof(wchar_t), 0);
  putUint32(block, 0, kFileListOffset);
  // The wide-character flag lives at byte 16 of the header.
  putUint32(block, 16, 1);  // wide characters
  std::memcpy(block.data() + kFileListOffset, list.data(), list.size() * sizeof(wchar_t));
  return block;
}

bool startFileDrag(DragState& state, const std::vector<std::string>& paths, std::function<void(bool)> done,
                   bool needButton) {
  if (paths.empty() || isDragRunning(state)) return false;
  // GetKeyState is negative only while the key is down, so a value of zero or more means the
  // button is up.
  if (needButton && GetKeyState(VK_LBUTTON) >= 0) return false;
  if (!state.running) createDragState(state);
  // Each successful OleInitialize is balanced by the OleUninitialize after the drag.
  if (FAILED(OleInitialize(nullptr))) return false;

  IDataObject* data = new DataObject(dropFilesBlock(paths));
  IDropSource* source = new DropSource();
  DWORD effect = DROPEFFECT_NONE;
  *state.running = true;
  const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  *state.running = false;
  // These drop the creation references; any references DoDragDrop took are its own.
  data->Release();
  source->Release();
  OleUninitialize();

  // True only for an accepted drop with an effect. A cancel (DRAGDROP_S_CANCEL) or a failed
  // DoDragDrop gives false, yet the function still returns true.
  if (done) done(result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE);
  return true;
}

}  // namespace vexo
