// The player's options: configuration lines, the command line, the hand-over
// and the remembered state.
#include "host/host_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "services/os/utf8_path.h"

namespace vextron {
namespace {}  // namespace

// Declared in vextron itself, outside the unnamed namespaces, because GoogleTest finds PrintTo by
// argument-dependent lookup and would not see it inside one. With it a failed comparison shows
// each option by name instead of raw bytes; the renderer appears as its number.
void PrintTo(const HostOptions& o, std::ostream* out) {
  *out << "{fullscreen " << o.fullscreen << " window " << o.windowWidth << "x" << o.windowHeight
       << " scale " << o.windowScale << " volume " << o.volume << " muted " << o.muted << " pause "
       << o.pauseOnFocusLoss << " renderer " << static_cast<int>(o.renderer) << " scanlines "
       << o.scanlines << "}";
}

namespace {

using Change = std::function<void(HostOptions&)>;

// Applies the change to a fresh set of defaults, so a case states only its difference. The tests
// compare whole structures, which also catches an option that moved when it should not have.
HostOptions Changed(const Change& change) {
  HostOptions options;
  change(options);
  return options;
}

TEST(ConfigFile, EachLineSetsItsOptionOrIsReportedWithItsLine) {
  struct Case {
    const char* line;
    Change expected;      // the defaults with this change
    const char* message;  // "" when the line is taken
  };
  // Serves refused lines and accepted ones that change nothing, such as a blank line, a comment or
  // "volume = 100", which is already the default.
  const Change none = [](HostOptions&) {};
  const std::vector<Case> cases = {
      {"", none, ""},
      {"   # only a comment", none, ""},
      {"fullscreen = yes", [](HostOptions& o) { o.fullscreen = true; }, ""},
      {"  Fullscreen=ON   # the big picture", [](HostOptions& o) { o.fullscreen = true; }, ""},
      {"window = 1344x1040",
       [](HostOptions& o) {
         // The size form leaves windowScale at its default, and the scale form in the next case
         // leaves width and height at theirs.
         o.windowWidth = 1344;
         o.windowHeight = 1040;
       },
       ""},
      {"window = 3", [](HostOptions& o) { o.windowScale = 3; }, ""},
      {"volume = 0", [](HostOptions& o) { o.volume = 0; }, ""},
      {"volume = 100", none, ""},
      {"mute = true", [](HostOptions& o) { o.muted = true; }, ""},
      {"pause-on-focus-loss = no", [](HostOptions& o) { o.pauseOnFocusLoss = false; }, ""},
      {"renderer = Software", [](HostOptions& o) { o.renderer = RendererChoice::Software; }, ""},
      {"renderer = gpu", [](HostOptions& o) { o.renderer = RendererChoice::Gpu; }, ""},
      {"scanlines = 1", [](HostOptions& o) { o.scanlines = true; }, ""},
      {"colour = green", none, "my.conf:1: unknown key 'colour'; ignored"},
      {"volume = 101", none,
       "my.conf:1: bad value '101' for volume (a number from 0 to 100); ignored"},
      {"volume = loud", none,
       "my.conf:1: bad value 'loud' for volume (a number from 0 to 100); ignored"},
      {"volume = 5 0", none,
       "my.conf:1: bad value '5 0' for volume (a number from 0 to 100); ignored"},
      {"fullscreen = maybe", none,
       "my.conf:1: bad value 'maybe' for fullscreen (yes or no); ignored"},
      {"window = 0", none,
       "my.conf:1: bad value '0' for window (WIDTHxHEIGHT or a scale 1 to 16); ignored"},
      {"window = 640x", none,
       "my.conf:1: bad value '640x' for window (WIDTHxHEIGHT or a scale 1 to 16); ignored"},
      {"window = -640x480", none,
       "my.conf:1: bad value '-640x480' for window (WIDTHxHEIGHT or a scale 1 to 16); ignored"},
      {"renderer = fast", none,
       "my.conf:1: bad value 'fast' for renderer (gpu, software or auto); ignored"},
      {"scanlines", none, "my.conf:1: expected 'key = value', found 'scanlines'; ignored"},
      {"= yes", none, "my.conf:1: unknown key ''; ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    HostOptions options;
    const std::vector<std::string> messages = ApplyConfigText(options, c.line, "my.conf");
    EXPECT_EQ(options, Changed(c.expected));
    // front() is reached only when the expectation fails, and then the list has an entry, so
    // streaming it is valid.
    if (c.message[0] == '\0') {
      EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
      // An assertion rather than an expectation: messages[0] must not be read from an empty list.
      // A failure here ends the whole test, so later cases do not run.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], c.message);
    }
  }
}

TEST(ConfigFile, ABadLineKeepsWhatCameBeforeAndNamesItsOwnLine) {
  HostOptions options;
  options.volume = 40;  // as remembered
  const std::vector<std::string> messages = ApplyConfigText(
      options, "# mine\r\nscanlines = yes\r\n\r\nvolume = lots\nvolume=70\nvolume = 200\n", "f");
  EXPECT_TRUE(options.scanlines);
  EXPECT_EQ(options.volume, 70);  // the last good line
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].substr(0, 4), "f:4:");
  EXPECT_EQ(messages[1].substr(0, 4), "f:6:");
}

// A command line is taken whole or not at all, unlike a configuration text, where good lines count
// beside bad ones. In the case "--mute --volume=x" the mute must not stick, although it was read
// before the error.
TEST(CommandLine, OptionsInEveryFormAndRefusals) {
  struct Case {
    std::vector<std::string> arguments;
    Change expected;
    const char* error;  // "" when taken
  };
  const Change none = [](HostOptions&) {};
  const std::vector<Case> cases = {
      {{}, none, ""},
      {{"--fullscreen"}, [](HostOptions& o) { o.fullscreen = true; }, ""},
      {{"--fullscreen", "--window"}, none, ""},
      {{"--window", "3"}, [](HostOptions& o) { o.windowScale = 3; }, ""},
      {{"--fullscreen", "--window=800x600"},
       [](HostOptions& o) {
         // Asking for a window after --fullscreen turns fullscreen off again, so only the size
         // differs from the defaults.
         o.windowWidth = 800;
         o.windowHeight = 600;
       },
       ""},
      {{"--window=2", "--fullscreen"},
       [](HostOptions& o) {
         // In this order both stay: --fullscreen keeps the scale given before it.
         o.windowScale = 2;
         o.fullscreen = true;
       },
       ""},
      {{"--volume", "30", "--mute"},
       [](HostOptions& o) {
         o.volume = 30;
         o.muted = true;
       },
       ""},
      {{"--volume=30", "--mute", "--no-mute"}, [](HostOptions& o) { o.volume = 30; }, ""},
      {{"--no-pause-on-focus-loss"}, [](HostOptions& o) { o.pauseOnFocusLoss = false; }, ""},
      {{"--renderer", "software", "--scanlines"},
       [](HostOptions& o) {
         o.renderer = RendererChoice::Software;
         o.scanlines = true;
       },
       ""},
      {{"--bogus"}, none, "unknown option '--bogus'"},
      {{"--no-window"}, none, "unknown option '--no-window'"},
      {{"-f"}, none, "unknown option '-f'"},
      {{"--mute", "3"}, none, "unknown option '3'"},
      {{"--volume"}, none, "option '--volume' needs a value"},
      {{"--mute", "--volume=x"}, none, "bad value 'x' for volume (a number from 0 to 100)"},
      {{"--window", "3y"}, none, "bad value '3y' for window (WIDTHxHEIGHT or a scale 1 to 16)"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    SCOPED_TRACE(shown);
    HostOptions options;
    const CommandLine result = ApplyCommandLine(options, c.arguments);
    EXPECT_EQ(result.error, c.error);
    EXPECT_FALSE(result.help);
    EXPECT_EQ(options, Changed(c.expected));  // a refused command line changes nothing
  }
  HostOptions options;
  // Help is noticed after other options too, not just as the first argument.
  EXPECT_TRUE(ApplyCommandLine(options, {"--mute", "--help"}).help);
}

// Every option away from its default.
HostOptions AllChanged() {
  HostOptions options;
  // windowScale is left at its default here, because the window is described by its size instead.
  options.windowWidth = 1000;
  options.windowHeight = 777;
  options.fullscreen = true;
  options.volume = 35;
  options.muted = true;
  options.pauseOnFocusLoss = false;
  options.renderer = RendererChoice::Software;
  options.scanlines = true;
  return options;
}

// The receiving program first reads its own sources, so OptionArguments has to spell out options
// that are at their defaults as well; one left out would keep whatever those sources gave it.
TEST(HandOver, TheArgumentsGiveTheNextProgramTheSameOptionsWhateverTheSourcesSay) {
  const HostOptions current = AllChanged();
  HostOptions fromFiles;
  // Both values conflict with current: the size argument has to clear the scale of 2, and the
  // software renderer has to replace gpu.
  fromFiles.windowScale = 2;
  fromFiles.renderer = RendererChoice::Gpu;
  ASSERT_EQ(ApplyCommandLine(fromFiles, OptionArguments(current)).error, "");
  EXPECT_EQ(fromFiles, current);

  HostOptions plain;  // at a hand-over the window always has a size
  plain.windowWidth = 672;
  plain.windowHeight = 520;
  // The opposite direction: starting from everything changed, the arguments must also switch
  // fullscreen, mute and scanlines off and the focus pause back on.
  HostOptions other = current;
  ASSERT_EQ(ApplyCommandLine(other, OptionArguments(plain)).error, "");
  EXPECT_EQ(other, plain);
}

TEST(RememberedState, KeepsTheWindowAndTheSoundOnly) {
  const HostOptions left = AllChanged();
  HostOptions next;
  ApplyRemembered(next, RememberedText(left));
  HostOptions expected = left;  // without the settings, which are never remembered
  expected.pauseOnFocusLoss = true;
  expected.renderer = RendererChoice::Automatic;
  expected.scanlines = false;
  EXPECT_EQ(next, expected);

  HostOptions untouched;
  // Settings are ignored in a remembered text even when their values are good, and a bad volume
  // leaves the default.
  ApplyRemembered(untouched, "scanlines = yes\nrenderer = gpu\nvolume = much\n");
  EXPECT_EQ(untouched, HostOptions());
}

// An XDG variable counts only when it holds an absolute path; null, empty and relative values fall
// back to HOME. With neither, the result is an empty string.
TEST(Paths, FollowTheBaseDirectories) {
  EXPECT_EQ(ConfigFilePath("/x/cfg", "/home/p"), "/x/cfg/vextron/vextron.conf");
  EXPECT_EQ(ConfigFilePath(nullptr, "/home/p"), "/home/p/.config/vextron/vextron.conf");
  EXPECT_EQ(ConfigFilePath("relative", "/home/p"), "/home/p/.config/vextron/vextron.conf");
  EXPECT_EQ(StateFilePath("", "/home/p"), "/home/p/.local/state/vextron/state");
  EXPECT_EQ(StateFilePath("/s", nullptr), "/s/vextron/state");
  EXPECT_EQ(StateFilePath(nullptr, nullptr), "");
}

// Where the system has one place for them (Windows: %APPDATA%\VEXTRON), it
// comes before HOME; an absolute XDG variable still comes first.
TEST(Paths, TheSystemsOwnPlaceComesBeforeHome) {
  const std::string settings = "/roaming/VEXTRON";
  // Joins through the path library, so the expected text has the separator of the system the test
  // runs on. No further vextron directory is added below this place.
  const auto in = [&](const char* leaf) {
    return os::Utf8FromPath(os::PathFromUtf8(settings) / leaf);
  };
  EXPECT_EQ(StateFilePath(nullptr, "/home/p", settings), in("state"));
  EXPECT_EQ(ConfigFilePath("relative", "/home/p", settings), in("vextron.conf"));
  EXPECT_EQ(StateFilePath("", nullptr, settings), in("state"));
  EXPECT_EQ(ConfigFilePath("/x/cfg", "/home/p", settings), "/x/cfg/vextron/vextron.conf");
}

// The sources in their order, through the real files.
TEST(LoadHostOptions, CommandLineThenConfigThenRememberedThenDefaults) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's files.
  const fs::path root = fs::temp_directory_path() / ("vextron-options-" + std::to_string(getpid()));
  // Only the configuration directory is made here; SaveRemembered has to create the state
  // directory itself.
  fs::create_directories(root / "config/vextron");
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  // A value inherited from the caller's environment would override the renderer and upset the
  // checks below.
  unsetenv("VEXTRON_RENDERER");

  HostOptions left;
  left.windowWidth = 640;
  left.windowHeight = 500;
  left.volume = 10;
  left.muted = true;
  ASSERT_EQ(SaveRemembered(left), "");
  std::vector<std::string> written;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "state/vextron")) {
    written.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(written, std::vector<std::string>{"state"});  // no temporary file left
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // loaded. Volume 50 competes with the remembered 10, and "mute = no" with both the remembered
  // mute and the later --mute.
  std::ofstream(root / "config/vextron/vextron.conf") << "volume = 50\nmute = no\nspeed = 2\n";

  const LoadedOptions loaded = LoadHostOptions({"--mute", "--scanlines"});
  EXPECT_EQ(loaded.commandLine.error, "");
  EXPECT_EQ(loaded.options.windowWidth, 640);  // remembered
  EXPECT_EQ(loaded.options.volume, 50);        // the file over what was remembered
  EXPECT_TRUE(loaded.options.muted);           // the command line over the file
  EXPECT_TRUE(loaded.options.scanlines);
  ASSERT_EQ(loaded.messages.size(), 1u);
  EXPECT_EQ(loaded.messages[0],
            (root / "config/vextron/vextron.conf").string() + ":3: unknown key 'speed'; ignored");

  // The environment variable ranks between the configuration file and the command line: software
  // beats the file's gpu, then --renderer=gpu beats software.
  setenv("VEXTRON_RENDERER", "software", 1);
  std::ofstream(root / "config/vextron/vextron.conf") << "renderer = gpu\n";
  EXPECT_EQ(LoadHostOptions({}).options.renderer, RendererChoice::Software);
  EXPECT_EQ(LoadHostOptions({"--renderer=gpu"}).options.renderer, RendererChoice::Gpu);
  unsetenv("VEXTRON_RENDERER");
  fs::remove_all(root);
}

}  // namespace
}  // namespace vextron
