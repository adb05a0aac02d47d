#pragma once

#include <exception>

namespace quillmere {

// What stops the engine short of a result although nothing is wrong with the files: a list
// past what its tables can number, or a broken installation. Rare, but an operator reads it.
enum class engine_fault {
    database_too_long,      // more database accounts than the matcher numbers
    client_too_long,        // more client accounts than the matcher numbers
    list_too_long,          // more distinct accounts than a list's hash table holds
    index_too_large,        // more entries than an index of the matcher numbers
    texts_too_long,         // a list's account texts past what their positions reach
    normalization_missing,  // ICU without its NFKC data
};

// Thrown for an engine_fault. It carries the fault, not words: message_text.cpp has them,
// and what() gives them, so that a catch that knows only std::exception shows them too.
class engine_error : public std::exception {
  public:
    explicit engine_error(engine_fault fault) noexcept : fault_(fault) {}
    engine_fault fault() const noexcept { return fault_; }
    const char* what() const noexcept override;

  private:
    engine_fault fault_;
};

}  // namespace quillmere
