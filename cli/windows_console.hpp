#pragma once

// Windows only: the Linux build never compiles this.
#ifdef _WIN32

#include <string>
#include <vector>

namespace quillmere::cli {

// The program's arguments, argv[0] first, read again from the UTF-16 command line and held as
// UTF-8. Windows hands main() its arguments in the local code page, which loses every
// character that page lacks: a Chinese file name on a Western Windows, or --filter 正确 itself.
// Falls back to main()'s own arguments only if Windows cannot split its command line.
class utf8_arguments {
  public:
    utf8_arguments(int argc, char** argv);
    utf8_arguments(const utf8_arguments&) = delete;  // argv() points into texts_
    utf8_arguments& operator=(const utf8_arguments&) = delete;

    int argc() const { return static_cast<int>(pointers_.size()); }
    const char* const* argv() const { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};

// While it lives, the console shows the program's UTF-8 output as UTF-8. The console outlives
// the program, so the code page it had is put back afterwards. stdout and stderr are put in
// binary mode, so that no carriage return is added before a line feed.
class utf8_console {
  public:
    utf8_console();
    ~utf8_console();
    utf8_console(const utf8_console&) = delete;
    utf8_console& operator=(const utf8_console&) = delete;

  private:
    unsigned int previous_code_page_;
};

}  // namespace quillmere::cli

#endif
