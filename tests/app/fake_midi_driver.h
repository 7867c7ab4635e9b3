// A stand-in for the winmm MIDI input driver: named devices, ids that fail, and a real
// driver thread that calls the input callback, as winmm does.
#pragma once

#include "app/midi_in_driver.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeMidiDriver {
public:
    struct Device {
        std::wstring name;
        bool capsFail = false;  // its capabilities cannot be read
        bool openFail = false;  // in use by another program
        bool startFail = false;
    };

    // Installs itself as the driver table; the destructor puts the previous table back.
    explicit FakeMidiDriver(std::vector<Device> devices);
    ~FakeMidiDriver();
    FakeMidiDriver(const FakeMidiDriver&) = delete;
    FakeMidiDriver& operator=(const FakeMidiDriver&) = delete;

    // The calls made so far, e.g. "open 1", "start 1", "stop 1", "reset 1", "close 1".
    std::vector<std::string> calls() const;
    void clearCalls();
    bool isOpen() const;

    // Delivers a driver message straight from the calling thread.
    void deliverNow(UINT message, DWORD_PTR param1);

    // The driver thread delivers these short messages, in order, while the input is started.
    void post(const std::vector<DWORD_PTR>& messages);
    // Waits until the driver thread has delivered everything posted.
    void waitUntilDelivered();
    // While set and started, the driver thread delivers this message over and over.
    void stream(DWORD_PTR message);

    std::thread::id driverThreadId() const;
    // Callbacks made while the input was not open: a correct driver makes none.
    int callbacksWhileClosed() const;

private:
    static UINT WINAPI getNumDevs();
    static MMRESULT WINAPI getDevCaps(UINT_PTR id, LPMIDIINCAPSW caps, UINT size);
    static MMRESULT WINAPI open(LPHMIDIIN handle, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
    static MMRESULT WINAPI start(HMIDIIN handle);
    static MMRESULT WINAPI stop(HMIDIIN handle);
    static MMRESULT WINAPI reset(HMIDIIN handle);
    static MMRESULT WINAPI close(HMIDIIN handle);

    bool knownHandle(HMIDIIN handle, const char* call); // with the mutex held
    void call(HMIDIIN handle, UINT message, DWORD_PTR param1);
    MMRESULT halt(HMIDIIN handle, const char* call);
    void run();

    static FakeMidiDriver* current;

    vexospende::MidiInDriver previous;
    std::vector<Device> devices;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;
    bool opened = false;
    bool started = false;
    bool quit = false;
    bool inCallback = false;
    UINT openId = 0;
    LPDRVCALLBACK callback = nullptr;
    DWORD_PTR instance = 0;
    std::vector<DWORD_PTR> outbox;
    bool streaming = false;
    DWORD_PTR streamed = 0;
    int lateCallbacks = 0;
    std::thread::id threadId;
    std::thread thread;
};
