#include "platform/wave.h"

#include <cstring>
#include <windows.h>
#include <mmsystem.h>

namespace platform {

namespace {
static_assert(sizeof(WAVEHDR) <= 32, "the header fits its place");

HWAVEOUT toDevice(uintptr_t d) { return reinterpret_cast<HWAVEOUT>(d); }
}  // namespace

bool WaveOut::open() {
    close();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 48000;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 192000;
    HWAVEOUT device = nullptr;
    // The plain 16-byte PCM record: the system does not read the extra-size field for PCM.
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR ||
        device == nullptr)
        return false;
    device_ = reinterpret_cast<uintptr_t>(device);
    return true;
}

void WaveOut::prepare(void* buffer, uint32_t bytes) {
    WAVEHDR* header = reinterpret_cast<WAVEHDR*>(header_);
    std::memset(header, 0, sizeof(WAVEHDR));
    header->lpData = static_cast<LPSTR>(buffer);
    header->dwBufferLength = bytes;
    header->dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header->dwLoops = 0xFFFFFFFF;
    if (device_ != 0) waveOutPrepareHeader(toDevice(device_), header, sizeof(WAVEHDR));
}

bool WaveOut::play() {
    if (device_ == 0) return false;
    return waveOutWrite(toDevice(device_), reinterpret_cast<WAVEHDR*>(header_), sizeof(WAVEHDR)) ==
           MMSYSERR_NOERROR;
}

uint32_t WaveOut::position() {
    MMTIME time{};
    time.wType = TIME_BYTES;
    waveOutGetPosition(toDevice(device_), &time, sizeof(MMTIME));
    return time.u.cb;
}

void WaveOut::close() {
    if (device_ == 0) return;
    HWAVEOUT device = toDevice(device_);
    device_ = 0;
    waveOutReset(device);
    waveOutUnprepareHeader(device, reinterpret_cast<WAVEHDR*>(header_), sizeof(WAVEHDR));
    waveOutClose(device);
}

}  // namespace platform
