#pragma once

namespace quillmere::ui {

class result_window;

// The result window's search: the typed text, cleaned as an account is, is looked for in the
// client, database and final accounts of the rows the table shows, from the row after the
// current one (before it, `backwards`), wrapping at the end. The match is selected and scrolled
// into view; when there is none, the field says so.
void find_account(result_window& window, bool backwards);

}  // namespace quillmere::ui
