/*
 * Checks that changes posted on an update host reach listeners only when flushPendingUpdates or a
 * root tick runs on the calling thread, never on the posting thread. A change needs both the
 * value's pending bits and the host's raised pending flag before anything is delivered. The
 * expected order per value is on, then the value, then off, and delivery takes the bits away.
 * Repeated posts of one value before a flush arrive once. Posts made by a listener during a flush
 * wait for the next flush.
 */
#include "toolkit/update_dispatcher.h"

#include "root_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vexo {
namespace {

// A value a worker thread changes; listeners write what they hear into a shared log.
class LoggedValue : public BoundValue {
 public:
  LoggedValue(std::string name, std::vector<std::string>* log) : name_(std::move(name)) {
    // Listener 1 logs the float truncated by int(), so 7.0 logs as "gain=7".
    valueListeners.push_back({1, [this, log](float v) { log->push_back(name_ + "=" + std::to_string(int(v))); }});
    switchListeners.push_back({2, [this, log](bool on) { log->push_back(name_ + (on ? " on" : " off")); }});
  }
  float value() const override { return current.load(); }

  // Atomic because the worker threads in these tests store it while the dispatcher reads it
  // through value().
  std::atomic<float> current{0.0f};

 private:
  std::string name_;
};

class Dispatcher : public ::testing::Test {
 protected:
  // Registration is what lets flushPendingUpdates and the root tick find the host. The returned
  // pointer is the test's own reference, which the dropped-host test releases.
  std::shared_ptr<UpdateHost> newHost() {
    auto host = std::make_shared<UpdateHost>();
    registerUpdateHost(host);
    return host;
  }

  std::vector<std::string> log;
};

TEST_F(Dispatcher, AnEmptyRegistryDeliversNothing) {
  flushPendingUpdates();
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatcher, OnThenValueThenOffAndTheFlagsAreTaken) {
  auto host = newHost();
  LoggedValue gain("gain", &log);
  host->bind(&gain);
  gain.current = 7.0f;
  // One post carries all three bits; the expected log fixes on before value before off.
  host->post(gain, kValueChanged | kSwitchOn | kSwitchOff);
  flushPendingUpdates();
  EXPECT_EQ(log, (std::vector<std::string>{"gain on", "gain=7", "gain off"}));
  EXPECT_EQ(gain.pendingFlags.load(), 0u);
  // Nothing new is posted, so this flush must add nothing, showing the bits were taken.
  flushPendingUpdates();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Dispatcher, NothingIsDeliveredWithoutBothTheBitsAndTheHostsFlag) {
  auto host = newHost();
  LoggedValue gain("gain", &log);
  host->bind(&gain);
  // Sets the host's flag by hand without posting, so no value has bits yet.
  host->pending = 1;  // raised, but no value has bits
  flushPendingUpdates();
  gain.pendingFlags = kValueChanged;  // bits, but the host was not told
  flushPendingUpdates();
  EXPECT_TRUE(log.empty());
  // The bits stored at 67 are now delivered; current was never changed, so the log reads "gain=0".
  host->pending = 1;
  flushPendingUpdates();
  EXPECT_EQ(log, std::vector<std::string>{"gain=0"});
}

TEST_F(Dispatcher, ChangesPostedOnAnotherThreadArriveAtTheNextTickInOrder) {
  auto root = testing::probeRoot();
  auto first = newHost();
  auto second = newHost();
  LoggedValue a("a", &log), b("b", &log), c("c", &log);
  first->bind(&a);
  first->bind(&b);
  second->bind(&c);

  std::thread worker([&] {
    c.current = 3.0f;
    second->post(c, kValueChanged);
    b.current = 1.0f;
    first->post(b, kValueChanged);
    b.current = 2.0f;  // a second change before the frame: delivered once, as it is now
    first->post(b, kValueChanged);
    first->post(a, kSwitchOn);
  });
  worker.join();
  EXPECT_TRUE(log.empty());  // nothing happens on the worker's side
  // The expected order is a, b, then c: first host before second, and binding order within a host,
  // although c was posted first.
  root->tick(1000.0);
  EXPECT_EQ(log, (std::vector<std::string>{"a on", "b=2", "c=3"}));
}

TEST_F(Dispatcher, UpdatesForAHostThatIsGoneAreDropped) {
  auto root = testing::probeRoot();
  auto kept = newHost();
  auto dropped = newHost();
  LoggedValue a("a", &log), b("b", &log);
  kept->bind(&a);
  dropped->bind(&b);
  std::thread worker([&] {
    kept->post(a, kValueChanged);
    dropped->post(b, kValueChanged);
  });
  worker.join();
  // Releases the test's reference after b's change was posted; the expectation is that b is then
  // skipped.
  dropped.reset();
  root->tick(1000.0);
  EXPECT_EQ(log, std::vector<std::string>{"a=0"});
}

TEST_F(Dispatcher, ListenersMayPostAgainForTheNextFlush) {
  auto host = newHost();
  LoggedValue gain("gain", &log);
  host->bind(&gain);
  bool reposted = false;
  // A third listener posts again from inside delivery, only on its first call.
  gain.valueListeners.push_back({3, [&](float) {
                                   if (!reposted) host->post(gain, kValueChanged);
                                   reposted = true;
                                 }});
  host->post(gain, kValueChanged);
  flushPendingUpdates();
  // The repost made during this flush is not delivered in the same flush.
  EXPECT_EQ(log.size(), 1u);
  flushPendingUpdates();
  // The next flush delivers the repost, and reposted now stops a third one.
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace vexo
