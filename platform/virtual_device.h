// Test controls of the native platform (POSIX side only): the virtual wave device behind
// WaveOut and the sleep gate behind sleepMs. They let a test move the play position by hand and
// let the output thread run one sleep at a time, so its logic is checked deterministically.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::virtual_device {

// The device: one at a time, like the default device of a sound card.
void refuseOpen(bool refuse);         // later WaveOut::open calls fail while set
void setPosition(uint32_t bytes);     // what WaveOut::position reports from now on
bool isOpen();
bool isPlaying();                     // play() succeeded and close() has not run since
int openCount();                      // devices opened so far
// Returns the buffer as it was when play() started it (empty before the first play).
std::vector<uint8_t> bufferAtPlay();
// Forgets the counters and the refusal; the position goes back to 0.
void reset();

// Closes the sleep gate. While it is closed, every sleepMs waits for a permit instead of sleeping.
void closeSleepGate();
void openSleepGate();                 // lets every sleeper go and sleeps run normally again
// Waits until a thread waits at the gate; returns false when every thread started has ended, or
// after 10 s.
bool waitForSleeper();
// Lets n sleeps end, one after the other, each time waiting for the thread to come back to the
// gate. False if it ended instead, or did not come back within 10 s.
bool stepSleeps(int n);

}  // namespace platform::virtual_device
