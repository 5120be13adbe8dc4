#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace quorvel {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// The standard library provides std::source_location only where the compiler has the built-in it
// needs (clang 15 on); clang 14, which builds the fuzz targets, has the older built-ins, which
// give the same answers.
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          std::uint_least32_t line = __builtin_LINE(),
                                          const char* function = __builtin_FUNCTION()) noexcept {
    SourceLocation where;
    where.file_ = file;
    where.line_ = line;
    where.function_ = function;
    return where;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
  const char* function_ = "";
};
#endif

// The program's one kind of fault. It is thrown where a failure is detected (above all by the
// printer); only the fault trap catches it, and everything in progress is abandoned.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what, SourceLocation where = SourceLocation::current())
      : std::runtime_error(what), where_(where) {}

  // Where the fault arose, for the report of a fault that the trap cannot take.
  const SourceLocation& Where() const noexcept { return where_; }

 private:
  SourceLocation where_;
};

}  // namespace quorvel
