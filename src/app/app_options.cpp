/*
 * Parses the command line in one pass from left to right and stops at the first error. Plain flags
 * are matched first, then options with a value, given either as the next argument or after "=".
 * Callers must check the error before using the options, which may be partly filled when it is
 * set.
 */
#include "app/app_options.h"

#include <stdexcept>

namespace bv::app {

namespace {

// Options that take a value, and where the value goes.
bool take_value(AppOptions& o, const std::string& name, const std::string& value, std::string& error) {
  // A repeated option replaces the earlier value.
  if (name == "--script") o.script = value;
  else if (name == "--data-dir") o.data_dir = value;
  else if (name == "--settings") o.settings_file = value;
  else if (name == "--service") o.service = value;
  else if (name == "--renderer") o.renderer = value;
  else if (name == "--seed") {
    // stoull stops at the first character that is not a digit, so the count of characters used is
    // compared with the length: "12x" uses 2 of 3 and is refused. Text without a number and values
    // too large throw by themselves and end in the same message.
    try {
      std::size_t used = 0;
      o.seed = std::stoull(value, &used);
      if (used != value.size()) throw std::invalid_argument(value);
    } catch (const std::exception&) {
      error = "--seed needs a whole number, not '" + value + "'";
    }
  } else {
    // False means only that the name is not known here. A bad seed still returns true with error
    // set, so the caller keeps that message instead of reporting an unknown option.
    return false;
  }
  return true;
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions out;
  AppOptions& o = out.options;
  for (std::size_t i = 0; i < args.size() && out.error.empty(); ++i) {
    const std::string& a = args[i];
    // The order of the branches matters. The next argument is taken as a value whatever it looks
    // like, so "--script --headless" reads a script named "--headless". In the "=" form the first
    // "=" splits, so "--data-dir=/tmp/a=b" gives "/tmp/a=b"; that branch is empty because its
    // condition does the work.
    if (a == "--headless") o.headless = true;
    else if (a == "--realtime") o.realtime = true;
    else if (a == "--frame-times") o.frame_times = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (i + 1 < args.size() && take_value(o, a, args[i + 1], out.error)) ++i;
    else if (a.starts_with("--") && a.find('=') != std::string::npos &&
             take_value(o, a.substr(0, a.find('=')), a.substr(a.find('=') + 1), out.error)) {
    } else {
      // Also reached when an option that needs a value comes last, and by a flag given a value,
      // such as "--headless=1".
      out.error = "unknown or incomplete option '" + a + "' (see --help)";
    }
  }
  // A script implies a run without a window, wherever --script stood among the arguments.
  if (out.error.empty() && o.script && !o.headless) o.headless = true;
  return out;
}

std::string usage() {
  return "Usage: brainvale [options]\n"
         "  --headless          run without a window (commands from --script, or standard input)\n"
         "  --script FILE|-     run the script driver's commands from FILE or standard input\n"
         "  --realtime          headless clock follows the wall clock (for real transfers)\n"
         "  --data-dir DIR      where preferences, pictures and the log are kept\n"
         "  --settings FILE     settings that replace the shipped ones\n"
         "  --service URL       the game service's base address (turns the built-in service off)\n"
         "  --renderer NAME     window renderer: software (default) or accelerated\n"
         "  --seed N            seed of the game's random numbers\n"
         "  --frame-times       window: log \"Window frame : N ms\" for every frame drawn\n"
         "  --verbose           standard error shows the log's info lines, not only warnings and errors\n"
         "  --help, --version\n";
}

}  // namespace bv::app
