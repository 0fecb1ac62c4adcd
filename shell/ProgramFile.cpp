#include "shell/ProgramFile.h"

#include "patch/texts.h"
#include "platform/path.h"

std::string SelfCopyPath() { return patch::backupPathOf(platform::programPath()); }
