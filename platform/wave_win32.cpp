#include "platform/wave.h"

#include <cstring>
#include <windows.h>
#include <mmsystem.h>

#include "platform/system_library.h"

namespace platform {

namespace {
static_assert(sizeof(WAVEHDR) <= 32, "the header fits its place");

HWAVEOUT toDevice(uintptr_t d) { return reinterpret_cast<HWAVEOUT>(d); }

// winmm.dll is not one of the KnownDLLs, so it is never imported: it comes from the system
// folder at run time, and without it there is no device, as without a sound card.
struct Winmm {
    decltype(&waveOutOpen) open;
    decltype(&waveOutPrepareHeader) prepareHeader;
    decltype(&waveOutWrite) write;
    decltype(&waveOutGetPosition) getPosition;
    decltype(&waveOutReset) reset;
    decltype(&waveOutUnprepareHeader) unprepareHeader;
    decltype(&waveOutClose) close;
};
// Filled by the first open() that finds the DLL and kept for the life of the process (the output
// thread may still use the device while the process ends). Devices are opened on one thread at a
// time, and the other calls on a device follow its open().
Winmm winmm;
bool winmmLoaded = false;

template <typename Function>
bool find(HMODULE library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
    return function != nullptr;
}

bool loadWinmm() {
    if (winmmLoaded) return true;
    HMODULE library = reinterpret_cast<HMODULE>(loadSystemLibrary(L"winmm.dll"));
    if (library == nullptr) return false;
    winmmLoaded = find(library, "waveOutOpen", winmm.open) &&
                  find(library, "waveOutPrepareHeader", winmm.prepareHeader) &&
                  find(library, "waveOutWrite", winmm.write) &&
                  find(library, "waveOutGetPosition", winmm.getPosition) &&
                  find(library, "waveOutReset", winmm.reset) &&
                  find(library, "waveOutUnprepareHeader", winmm.unprepareHeader) &&
                  find(library, "waveOutClose", winmm.close);
    return winmmLoaded;
}
}  // namespace

bool WaveOut::open() {
    close();
    if (!loadWinmm()) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 48000;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 192000;
    HWAVEOUT device = nullptr;
    // The plain 16-byte PCM record: the system does not read the extra-size field for PCM.
    if (winmm.open(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR ||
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
    if (device_ != 0) winmm.prepareHeader(toDevice(device_), header, sizeof(WAVEHDR));
}

bool WaveOut::play() {
    if (device_ == 0) return false;
    return winmm.write(toDevice(device_), reinterpret_cast<WAVEHDR*>(header_), sizeof(WAVEHDR)) ==
           MMSYSERR_NOERROR;
}

uint32_t WaveOut::position() {
    if (device_ == 0) return 0;
    MMTIME time{};
    time.wType = TIME_BYTES;
    winmm.getPosition(toDevice(device_), &time, sizeof(MMTIME));
    return time.u.cb;
}

void WaveOut::close() {
    if (device_ == 0) return;
    HWAVEOUT device = toDevice(device_);
    device_ = 0;
    winmm.reset(device);
    winmm.unprepareHeader(device, reinterpret_cast<WAVEHDR*>(header_), sizeof(WAVEHDR));
    winmm.close(device);
}

}  // namespace platform
