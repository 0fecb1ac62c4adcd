// Handles "Music" in the system menu, there where music plays and ticked while it plays:
// choosing it pauses the music or resumes it where it stood.
#include "player/playback/playback.h"
#include "shell/Unit1.h"

void MainForm::MusicItemChoose(gui::Object&) {
    gui::SystemMenuItem& item = *MainFormInstance->MusicItem;
    if (item.checked())
        player::PlayerPause();
    else
        player::PlayerResume();
    item.setChecked(!item.checked());
}
