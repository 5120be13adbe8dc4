// Built into the program only when it runs under LeakSanitizer.

// The terminfo library keeps the state it set up for a terminal type it then refuses, and the
// program ends right after saying so: not a leak worth a report.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n";
}

// The list of suppressions used would follow the program's one-line message on standard error.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
