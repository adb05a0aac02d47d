#include "ui/graphical_session.hpp"

namespace quillmere::ui {

bool graphical_session_or_say_why(int, char**) { return true; }

}  // namespace quillmere::ui
