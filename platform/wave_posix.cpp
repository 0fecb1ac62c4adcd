/*
 * Stands in for a sound card without playing anything: WaveOut's methods and the virtual_device
 * controls work on one shared Device, so what a test sets is what the player meets. A WaveOut must
 * open before prepare() has an effect, and play() needs a prepared buffer. The position moves only
 * when open(), setPosition() or reset() stores it.
 */
#include "platform/wave.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/virtual_device.h"

namespace platform {

namespace {
// The one virtual device. Never destroyed: the output thread may query it while the process ends.
struct Device {
    std::mutex lock;
    bool refuse = false;
    bool open = false;
    bool playing = false;
    int opens = 0;
    const uint8_t* buffer = nullptr;
    uint32_t bytes = 0;
    std::vector<uint8_t> atPlay;
    // Atomic because setPosition() and WaveOut::position() use it without the lock.
    std::atomic<uint32_t> position{0};
};
Device& device = *new Device;
// Any nonzero value would do, since device_ is only tested against 0.
constexpr uintptr_t Handle = 1;
}  // namespace

bool WaveOut::open() {
    // Must come before the lock, as close() takes the same non-recursive mutex.
    close();
    std::lock_guard<std::mutex> hold(device.lock);
    if (device.refuse || device.open) return false;
    device.open = true;
    ++device.opens;
    device.position = 0;
    device_ = Handle;
    return true;
}

void WaveOut::prepare(void* buffer, uint32_t bytes) {
    std::lock_guard<std::mutex> hold(device.lock);
    if (device_ == 0) return;
    device.buffer = static_cast<const uint8_t*>(buffer);
    device.bytes = bytes;
}

bool WaveOut::play() {
    std::lock_guard<std::mutex> hold(device.lock);
    if (device_ == 0 || device.buffer == nullptr) return false;
    // A copy, so later writes to the buffer or a close() do not change what bufferAtPlay()
    // returns.
    device.atPlay.assign(device.buffer, device.buffer + device.bytes);
    device.playing = true;
    return true;
}

uint32_t WaveOut::position() { return device_ == 0 ? 0 : device.position.load(); }

void WaveOut::close() {
    // Keeps a WaveOut that holds no device from closing the one another object has open.
    if (device_ == 0) return;
    device_ = 0;
    std::lock_guard<std::mutex> hold(device.lock);
    device.open = false;
    device.playing = false;
    device.buffer = nullptr;
    device.bytes = 0;
}

namespace virtual_device {

void refuseOpen(bool refuse) {
    std::lock_guard<std::mutex> hold(device.lock);
    device.refuse = refuse;
}

void setPosition(uint32_t bytes) { device.position = bytes; }

bool isOpen() {
    std::lock_guard<std::mutex> hold(device.lock);
    return device.open;
}

bool isPlaying() {
    std::lock_guard<std::mutex> hold(device.lock);
    return device.playing;
}

int openCount() {
    std::lock_guard<std::mutex> hold(device.lock);
    return device.opens;
}

std::vector<uint8_t> bufferAtPlay() {
    std::lock_guard<std::mutex> hold(device.lock);
    return device.atPlay;
}

// Leaves open, playing and the buffer alone, so a device in use stays in use.
void reset() {
    std::lock_guard<std::mutex> hold(device.lock);
    device.refuse = false;
    device.opens = 0;
    device.atPlay.clear();
    device.position = 0;
}

}  // namespace virtual_device

}  // namespace platform
