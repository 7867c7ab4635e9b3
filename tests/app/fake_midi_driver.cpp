// The stand-in winmm driver: its calls are logged, and its thread delivers while started.
#include "fake_midi_driver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The one live fake. The WINAPI functions are static and reach its state through this pointer; a
// second fake would replace it.
FakeMidiDriver* FakeMidiDriver::current = nullptr;

namespace {

// A handle is the device id plus 0x1000, so device 0 still gets a non-null handle and a handle can
// be matched to the open id.
HMIDIIN handleFor(UINT id) {
    return reinterpret_cast<HMIDIIN>(static_cast<std::uintptr_t>(0x1000 + id));
}

} // namespace

// Saves the installed driver table and points current at this fake before installing the fake's
// functions. Then it starts the delivery thread.
FakeMidiDriver::FakeMidiDriver(std::vector<Device> devices) : devices(std::move(devices)) {
    previous = vexospende::midiInDriver();
    current = this;
    vexospende::midiInDriver() = {&getNumDevs, &getDevCaps, &open, &start, &stop, &reset, &close};
    thread = std::thread([this] { run(); });
}

// quit is set under the lock so run cannot miss it between its check and its wait. The table is
// restored only after the thread has ended.
FakeMidiDriver::~FakeMidiDriver() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    changed.notify_all();
    thread.join();
    vexospende::midiInDriver() = previous;
    current = nullptr;
}

std::vector<std::string> FakeMidiDriver::calls() const {
    std::lock_guard<std::mutex> lock(mutex);
    return log;
}

void FakeMidiDriver::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
}

bool FakeMidiDriver::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex);
    return opened;
}

// Calls the callback at once on the caller's thread, bypassing the started flag and the queue. If
// no port is open, the call is only counted as late.
void FakeMidiDriver::deliverNow(UINT message, DWORD_PTR param1) {
    HMIDIIN handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        handle = handleFor(openId);
    }
    call(handle, message, param1);
}

// Queued messages go out in order on the delivery thread, but only while started.
void FakeMidiDriver::post(const std::vector<DWORD_PTR>& messages) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        outbox.insert(outbox.end(), messages.begin(), messages.end());
    }
    changed.notify_all();
}

// Returns once the queue is empty and no callback is running, so everything posted earlier has
// been handled.
void FakeMidiDriver::waitUntilDelivered() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return outbox.empty() && !inCallback; });
}

// While started and with the queue empty, the thread delivers this message over and over; queued
// messages go first.
void FakeMidiDriver::stream(DWORD_PTR message) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        streaming = true;
        streamed = message;
    }
    changed.notify_all();
}

std::thread::id FakeMidiDriver::driverThreadId() const {
    std::lock_guard<std::mutex> lock(mutex);
    return threadId;
}

int FakeMidiDriver::callbacksWhileClosed() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lateCallbacks;
}

UINT WINAPI FakeMidiDriver::getNumDevs() {
    return static_cast<UINT>(current->devices.size());
}

// Checks run in order: the id, then the buffer, then the device's forced failure.
MMRESULT WINAPI FakeMidiDriver::getDevCaps(UINT_PTR id, LPMIDIINCAPSW caps, UINT size) {
    if (id >= current->devices.size()) {
        return MMSYSERR_BADDEVICEID;
    }
    if (caps == nullptr || size != sizeof(MIDIINCAPSW)) {
        return MMSYSERR_INVALPARAM;
    }
    const Device& device = current->devices[id];
    if (device.capsFail) {
        return MMSYSERR_NODRIVER;
    }
    // A name of the field's full length is stored without a terminating zero; the field
    // after it holds letters, so reading past the name would show.
    const std::size_t length = std::min(device.name.size(), std::size(caps->szPname));
    std::memcpy(caps->szPname, device.name.data(), length * sizeof(WCHAR));
    caps->dwSupport = 0x00420042;
    return MMSYSERR_NOERROR;
}

// Each attempt is logged before any check, so failed opens show in calls(). A bad or failing id
// gives BADDEVICEID, and a port already open or a forced failure gives ALLOCATED. Anything but a
// non-null function callback gives INVALFLAG.
MMRESULT WINAPI FakeMidiDriver::open(LPHMIDIIN handle, UINT id, DWORD_PTR callback, DWORD_PTR instance,
                                     DWORD flags) {
    FakeMidiDriver& self = *current;
    {
        std::unique_lock<std::mutex> lock(self.mutex);
        self.log.push_back("open " + std::to_string(id));
        if (id >= self.devices.size() || self.devices[id].capsFail) {
            return MMSYSERR_BADDEVICEID;
        }
        if (self.opened || self.devices[id].openFail) {
            return MMSYSERR_ALLOCATED;
        }
        if (flags != CALLBACK_FUNCTION || callback == 0) {
            return MMSYSERR_INVALFLAG;
        }
        self.opened = true;
        self.openId = id;
        self.callback = reinterpret_cast<LPDRVCALLBACK>(callback);
        self.instance = instance;
        *handle = handleFor(id);
    }
    // winmm announces the open and the close to the callback as well.
    self.call(handleFor(id), MIM_OPEN, 0);
    return MMSYSERR_NOERROR;
}

// Runs with the mutex held and logs the call with the open id, or as a bad handle.
bool FakeMidiDriver::knownHandle(HMIDIIN handle, const char* call) {
    const bool known = opened && handle == handleFor(openId);
    log.push_back(std::string(call) + " " + (known ? std::to_string(openId) : "bad handle"));
    return known;
}

// Wakes the delivery thread, which waits for started.
MMRESULT WINAPI FakeMidiDriver::start(HMIDIIN handle) {
    FakeMidiDriver& self = *current;
    {
        std::unique_lock<std::mutex> lock(self.mutex);
        if (!self.knownHandle(handle, "start")) {
            return MMSYSERR_INVALHANDLE;
        }
        if (self.devices[self.openId].startFail) {
            return MMSYSERR_ERROR;
        }
        self.started = true;
    }
    self.changed.notify_all();
    return MMSYSERR_NOERROR;
}

// Shared by stop, reset and close; the wait releases the lock so the running callback can finish.
MMRESULT FakeMidiDriver::halt(HMIDIIN handle, const char* call) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!knownHandle(handle, call)) {
        return MMSYSERR_INVALHANDLE;
    }
    // Returns only once no callback runs: after the call the port's owner may go.
    started = false;
    changed.wait(lock, [&] { return !inCallback; });
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeMidiDriver::stop(HMIDIIN handle) {
    return current->halt(handle, "stop");
}

// After a successful halt, it also drops queued messages and ends streaming, so a later start
// delivers nothing left over.
MMRESULT WINAPI FakeMidiDriver::reset(HMIDIIN handle) {
    FakeMidiDriver& self = *current;
    const MMRESULT result = self.halt(handle, "reset");
    if (result == MMSYSERR_NOERROR) {
        std::lock_guard<std::mutex> lock(self.mutex);
        self.outbox.clear();
        self.streaming = false;
    }
    self.changed.notify_all();
    return result;
}

// MIM_CLOSE is sent while opened is still true, so the callback receives it. After opened is
// cleared, every call counts as late.
MMRESULT WINAPI FakeMidiDriver::close(HMIDIIN handle) {
    FakeMidiDriver& self = *current;
    const MMRESULT result = self.halt(handle, "close");
    if (result != MMSYSERR_NOERROR) {
        return result;
    }
    self.call(handle, MIM_CLOSE, 0);
    std::lock_guard<std::mutex> lock(self.mutex);
    self.opened = false;
    self.callback = nullptr;
    self.instance = 0;
    return MMSYSERR_NOERROR;
}

// The callback and instance are copied under the lock and called outside it, so other threads can
// post, stop or close while a callback runs.
void FakeMidiDriver::call(HMIDIIN handle, UINT message, DWORD_PTR param1) {
    LPDRVCALLBACK function = nullptr;
    DWORD_PTR value = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!opened) {
            ++lateCallbacks;
            return;
        }
        function = callback;
        value = instance;
    }
    function(reinterpret_cast<HDRVR>(handle), message, value, param1, 0);
}

// Holds the lock except while calling out. Each round takes the front of the queue, or the
// streamed message when the queue is empty. inCallback is set around the call so that halt and
// waitUntilDelivered wait for it to finish.
void FakeMidiDriver::run() {
    std::unique_lock<std::mutex> lock(mutex);
    threadId = std::this_thread::get_id();
    for (;;) {
        // Sleeps until told to quit, or until started with something to send.
        changed.wait(lock, [&] { return quit || (started && (streaming || !outbox.empty())); });
        if (quit) {
            return;
        }
        DWORD_PTR message = streamed;
        if (!outbox.empty()) {
            message = outbox.front();
            outbox.erase(outbox.begin());
        }
        const HMIDIIN handle = handleFor(openId);
        inCallback = true;
        lock.unlock();
        call(handle, MIM_DATA, message);
        lock.lock();
        inCallback = false;
        // Wakes halt and waitUntilDelivered, which wait for inCallback to drop.
        changed.notify_all();
    }
}
