#include "gui/dropped_files.h"

#include "platform/system_library.h"
#include "platform/unicode.h"

namespace gui {
namespace {

const UINT copyGlobalData = 0x0049;

}  // namespace

std::vector<std::string> takeDroppedFiles(HDROP drop) {
    using QueryFunction = UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT);
    using FinishFunction = void(WINAPI*)(HDROP);
    // Found at run time: the program imports only the DLLs that the system always takes from its
    // own folder.
    auto query = platform::systemFunction<QueryFunction>(L"shell32.dll", "DragQueryFileW");
    auto finish = platform::systemFunction<FinishFunction>(L"shell32.dll", "DragFinish");
    std::vector<std::string> files;
    if (!query || !finish) return files;
    const UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
    if (count == 0) return files;
    for (UINT i = 0; i < count; ++i) {
        platform::Utf16 name(query(drop, i, nullptr, 0), L'\0');
        if (!name.empty()) name.resize(query(drop, i, &name[0], static_cast<UINT>(name.size()) + 1));
        files.push_back(platform::toUtf8(name));
    }
    finish(drop);
    return files;
}

void admitDropsFromLesserPrograms(HWND window) {
    // One window's filter from Windows 7 on; Vista's is the whole process's.
    using WindowFilter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    using ProcessFilter = BOOL(WINAPI*)(UINT, DWORD);
    const UINT messages[] = {WM_DROPFILES, WM_COPYDATA, copyGlobalData};
    const DWORD allow = 1;  // MSGFLT_ALLOW, MSGFLT_ADD
    auto windowFilter = platform::systemFunction<WindowFilter>(L"user32.dll", "ChangeWindowMessageFilterEx");
    auto processFilter = platform::systemFunction<ProcessFilter>(L"user32.dll", "ChangeWindowMessageFilter");
    for (UINT message : messages) {
        if (windowFilter)
            windowFilter(window, message, allow, nullptr);
        else if (processFilter)
            processFilter(message, allow);
    }
}

}  // namespace gui
