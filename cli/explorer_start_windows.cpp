#include "cli/explorer_start.hpp"

#include <windows.h>

#include <string>

#include "core/version.hpp"

namespace quillmere::cli {
namespace {

// Written as UTF-16 to the console itself, whatever its code page.
void write_to_console(HANDLE console, const std::wstring& text) {
    DWORD written = 0;
    WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring widened_version() { return {version.begin(), version.end()}; }

// No arguments, and a console of its own that Windows made for the program, which no shell
// shares.
bool started_from_explorer(int argc) {
    if (argc > 1) return false;
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
        !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return false;
    // A prompt's console lists the shell too; the one Windows makes for a double-click lists
    // this process alone.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

// What the program is and how it is used, in Chinese; then the first key pressed.
void explain_and_wait_for_a_key() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    write_to_console(
        output,
        L"Quillmere 账号核对工具（命令行版）V" + widened_version() +
            L"\r\n\r\n"
            L"quillmere-cli.exe 是命令行程序，要在命令提示符或 PowerShell 里输入命令使用。\r\n"
            L"要在窗口里核对名单，请双击同一文件夹里的 quillmere.exe（桌面版）。\r\n\r\n"
            L"使用方法：在这个文件夹窗口的地址栏里输入 cmd 并按回车，打开命令提示符，"
            L"再输入例如\r\n"
            L"  quillmere-cli check 数据库.xlsx 客户.csv\r\n"
            L"它逐个核对客户账号；quillmere-cli --help 列出全部用法。\r\n\r\n"
            L"按任意键关闭此窗口。");
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

}  // namespace

bool explained_a_start_from_explorer(int argc) {
    if (!started_from_explorer(argc)) return false;
    explain_and_wait_for_a_key();
    return true;
}

}  // namespace quillmere::cli
