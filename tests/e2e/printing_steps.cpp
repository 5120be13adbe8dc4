/*
 * Holds the steps that the printing tests share, from the entry screen to the end of the program.
 * StartPrinting fills the fields and hands over to PrintAgain, which answers the printer prompt; a
 * test then waits for the outcome, with MsUntilTheFault and DismissTheFaultAndQuit where a fault
 * is expected. Each step waits for the screen that the next key needs.
 */
#include "printing_steps.h"

#include <iostream>
#include <string>

namespace quorvel::e2e {

::testing::AssertionResult BottomRowHolds(PtySession& session, std::string_view text) {
  if (session.WaitFor([&] { return session.Row(25).find(text) != std::string::npos; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row 25 never showed \"" << text << "\"; screen:\n"
                                       << session.Picture();
}

::testing::AssertionResult DismissTheFaultAndQuit(PtySession& session) {
  // The first key only takes the notice away; ESC quits from the entry screen, so that has to be
  // back before it is sent.
  session.Send(" ");
  if (auto back = BottomRowHolds(session, "[F10] Calculate"); !back)
    return back;
  session.Send(keys::kEsc);
  return ExitsWith(session, 0);
}

long long MsUntilTheFault(PtySession& session, std::chrono::steady_clock::time_point started,
                          std::chrono::seconds within) {
  if (!session.WaitFor(
          [&] { return session.Row(25).find("Printer needs attention") != std::string::npos; },
          within))
    return -1;
  const long long took = MsSince(started);
  std::cout << "fault shown " << took << " ms after the printer prompt was answered\n";
  return took;
}

std::unique_ptr<PtySession> StartPrinting(const PtySession::Options& options,
                                          const std::vector<std::string>& through) {
  auto session = StartQuorvel(options, through);
  struct Step {
    std::string_view key;
    int row;
    std::string text;
  };
  // Enter on an empty field puts 0 there and moves on, so the keys give the points (0,0), (10,0)
  // and (0,10).
  const Step steps[] = {
      {keys::kEnter, 6, EntryRow({"N1", "0"}, {"E1", "", true})},
      {keys::kEnter, 8, EntryRow({"N2", "", true}, {"E2", ""})},
      {"1", 8, EntryRow({"N2", "1", true}, {"E2", ""})},
      {"0", 8, EntryRow({"N2", "10", true}, {"E2", ""})},
      {keys::kEnter, 8, EntryRow({"N2", "10"}, {"E2", "", true})},
      {keys::kEnter, 10, EntryRow({"N3", "", true}, {"E3", ""})},
      {keys::kEnter, 10, EntryRow({"N3", "0"}, {"E3", "", true})},
      {"1", 10, EntryRow({"N3", "0"}, {"E3", "1", true})},
      {"0", 10, EntryRow({"N3", "0"}, {"E3", "10", true})},
  };
  // Each failure keeps its own account of the screen that did not appear.
  const auto held = [](const ::testing::AssertionResult& result) {
    if (!result)
      ADD_FAILURE() << result.message();
    return static_cast<bool>(result);
  };
  bool shown = held(Shows(*session, kEntryScreen));
  // After the first failure the && skips Press, so no more keys go to a screen that is not the
  // expected one.
  for (const Step& step : steps)
    shown = shown && held(Press(*session, step.key, step.row, step.text));
  if (shown)
    shown = held(PrintAgain(*session));
  if (!shown)
    return nullptr;
  return session;
}

::testing::AssertionResult PrintAgain(PtySession& session) {
  session.Send(keys::kF10);
  if (auto shown = BottomRowHolds(session, "[F7] Print"); !shown)
    return shown;
  session.Send(keys::kF7);
  if (auto shown = BottomRowHolds(session, "Prepare printer"); !shown)
    return shown;
  // Returns as soon as the prompt is answered, without waiting for the report, so that callers can
  // act while it prints.
  session.Send(" ");
  return ::testing::AssertionSuccess();
}

long long MsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

}  // namespace quorvel::e2e
