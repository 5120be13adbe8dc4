#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace quorvel {

// The program's one kind of fault. It is thrown where a failure is detected (above all by the
// printer); only the fault trap catches it, and everything in progress is abandoned.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what,
                 std::source_location where = std::source_location::current())
      : std::runtime_error(what), where_(where) {}

  // Where the fault arose, for the report of a fault that the trap cannot take.
  const std::source_location& Where() const noexcept { return where_; }

 private:
  std::source_location where_;
};

}  // namespace quorvel
