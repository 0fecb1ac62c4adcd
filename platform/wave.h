// The default wave output device, playing one buffer in an endless loop. The format is fixed:
// PCM, 48000 frames per second, 2 channels, 16-bit signed samples, left first (4 bytes a frame).
// Win32 side: waveOut on WAVE_MAPPER, from winmm.dll loaded out of the system folder when the
// first device opens (without it, open() fails as without a sound card). POSIX side: a virtual
// device whose play position the tests move (platform/virtual_device.h).
#pragma once
#include <cstdint>

namespace platform {

class WaveOut {
public:
    WaveOut() = default;
    ~WaveOut() { close(); }
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    // Opens the default device in the fixed format. False when the system refuses.
    bool open();
    bool isOpen() const { return device_ != 0; }
    // Registers the buffer as the device's one looping block (bytes long). It must stay in
    // place until close().
    void prepare(void* buffer, uint32_t bytes);
    // Starts playing the prepared buffer, looping for ever. False on error (also when the
    // device is not open).
    bool play();
    // Returns how many bytes were played since play(); the count keeps growing as the buffer loops
    // (wraps at 2^32).
    uint32_t position();
    // Stops playing, releases the buffer and closes the device; nothing when it is closed.
    void close();

private:
    uintptr_t device_ = 0;
    // The system's wave header lives here, so the device needs no allocation.
    alignas(8) unsigned char header_[32] = {};
};

}  // namespace platform
