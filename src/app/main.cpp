#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/locale_decimal.h"
#include "app/program.h"
#include "base/end_by_signal.h"
#include "base/fault.h"
#include "base/system_clock.h"
#include "base/write_all.h"
#include "batch/batch_command_line.h"
#include "batch/batch_run.h"
#include "batch/stop_signals.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "printer/last_fault_port.h"
#include "printer/printer_choice.h"
#include "terminal/terminal.h"

namespace {

using namespace quorvel;

// Answers --help, --version or a command line that is not understood.
int AnswerCommandLine(const CommandLine& commandLine) {
  if (commandLine.request == CommandLine::Request::kUsageError) {
    WriteAll(STDERR_FILENO, UsageErrorText(commandLine.error));
    return kUsageStatus;
  }
  const std::string text =
      commandLine.request == CommandLine::Request::kHelp ? HelpText() : VersionText();
  if (!WriteAll(STDOUT_FILENO, text)) {
    WriteAll(STDERR_FILENO, "quorvel: cannot write: " + std::string(std::strerror(errno)) + "\n");
    return kTerminalLostStatus;
  }
  return 0;
}

// Batch mode: triangles from files or a pipe, circles as CSV on standard output; no terminal.
int RunBatchCommand(int argc, char** argv) {
  const BatchCommandLine commandLine = ParseBatchCommandLine(argc, argv);
  if (commandLine.request == BatchCommandLine::Request::kUsageError) {
    WriteAll(STDERR_FILENO, UsageErrorText(commandLine.error));
    return kUsageStatus;
  }
  if (commandLine.request == BatchCommandLine::Request::kHelp)
    return AnswerCommandLine(CommandLine{CommandLine::Request::kHelp, {}, {}});
  try {
    const StopSignals stopSignals;
    return RunBatch(commandLine.options, BatchStreams{});
  } catch (const Fault& fault) {
    WriteAll(STDERR_FILENO, FaultReport(fault) + "\n");
    return kUncaughtFaultStatus;
  } catch (const std::bad_alloc&) {
    // Said in words, not by std::terminate's abort and core dump.
    WriteAll(STDERR_FILENO, "quorvel: out of memory\n");
    return kUncaughtFaultStatus;
  } catch (const std::exception& failure) {
    WriteAll(STDERR_FILENO, "quorvel: " + std::string(failure.what()) + "\n");
    return kUncaughtFaultStatus;
  }
}

// Runs the calculator on the terminal. Whatever ends the run, the terminal is handed back before
// anything is reported, so the report lands on the user's own screen.
int RunOnTerminal(Terminal& terminal, const PrinterChoice& printerChoice) {
  SystemClock clock;
  // A stop request or a resize is acted on while a slow printer keeps the program waiting, not
  // only once the printer has given up.
  const std::unique_ptr<PrinterPort> printerPort = MakePrinterPort(
      printerChoice, kPrinterTimeout, [&terminal] { terminal.HandlePendingSignals(); },
      terminal.SignalFd());
  LastFaultPort printer(*printerPort);
  const TypedComma comma =
      LocaleWritesDecimalComma() ? TypedComma::kDecimalPoint : TypedComma::kIgnored;
  Devices devices{terminal, terminal, printer, clock, PrinterName(printerChoice), comma};
  // The bottom row only says the printer needs attention; the reason is told once the terminal
  // is the user's again, so that they can put it right.
  struct SayLastPrinterFault {
    const LastFaultPort& printer;
    bool said = false;
    void Say() {
      if (!said && !printer.lastFault().empty())
        WriteAll(STDERR_FILENO, "quorvel: " + printer.lastFault() + "\n");
      said = true;
    }
    ~SayLastPrinterFault() { Say(); }
  } sayLastPrinterFault{printer};
  try {
    const int status = RunProgram(devices);
    // Leaves the screen cleared, as Esc promises, also where the terminal has no screen of its
    // own to return to.
    terminal.Present(Screen());
    terminal.Restore();
    return status;
  } catch (const ProgramExit& exit) {
    terminal.Restore();
    if (exit.signal != 0) {
      sayLastPrinterFault.Say();  // the process ends before any destructor runs
      EndBySignal(exit.signal);
    }
    return exit.status;
  } catch (const Fault& fault) {
    terminal.Restore();
    WriteAll(STDERR_FILENO, "\n" + FaultReport(fault) + "\n");
  } catch (const std::exception& failure) {
    terminal.Restore();
    WriteAll(STDERR_FILENO, "\nquorvel: " + std::string(failure.what()) + "\n");
  } catch (...) {
    terminal.Restore();
    WriteAll(STDERR_FILENO, "\nquorvel: unexpected failure\n");
  }
  return kUncaughtFaultStatus;
}

}  // namespace

// Answers the command line, or runs the calculator when there is none.
int main(int argc, char** argv) {
  // The printer may be a FIFO whose reader has gone: that must be a fault, not the end.
  std::signal(SIGPIPE, SIG_IGN);
  if (IsBatchCommandLine(argc, argv))
    return RunBatchCommand(argc, argv);
  const CommandLine commandLine = ParseCommandLine(argc, argv);
  if (commandLine.request != CommandLine::Request::kRun)
    return AnswerCommandLine(commandLine);

  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    WriteAll(STDERR_FILENO,
             "quorvel: standard input and output must be a terminal; it draws a full screen\n");
    return kUsageStatus;
  }
  std::optional<Terminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::exception& failure) {
    WriteAll(STDERR_FILENO, "quorvel: " + std::string(failure.what()) + "\n");
    return kUsageStatus;
  }
  const PrinterChoice printerChoice = ChoosePrinter(
      commandLine.printer, std::getenv("QUORVEL_PRINTER"), IsCharacterDevice(kFirstParallelPort));
  return RunOnTerminal(*terminal, printerChoice);
}
