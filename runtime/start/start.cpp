// The command line and the display of the suite's programs and gallery.

#include <forms/start.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace forms::start {

namespace {

// Written without the C++ streams, whose start-up would cost every program's start.
void print(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

std::string usage(const std::string& name, const std::string& about, const std::vector<Option*>& options) {
    std::string text = name + ": " + about + "\n\nUsage: " + name + " [option]\n";
    auto line = [&text](const std::string& option, const std::string& help) {
        text += "  " + option + std::string(option.size() < 22 ? 22 - option.size() : 1, ' ') + help + '\n';
    };
    line("--help", "shows this text and ends");
    line("--version", "shows the version and ends");
    for (const Option* option : options) line("--" + option->name + "=" + option->valueName, option->help);
    return text +
           "\nThe window opens on the desktop's display. Without one, run it headless: QT_QPA_PLATFORM=offscreen " +
           name + '\n';
}

// The options Qt itself reads from the command line, with one dash or two; those before the blank
// take a value, as the next argument or after "=".
constexpr std::array<std::string_view, 12> qtOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "geometry"};
constexpr std::array<std::string_view, 6> qtOptionsAlone{"reverse", "widgetcount", "nograb",
                                                         "dograb",  "sync",        "qmljsdebugger"};

// How many arguments a Qt option at argument takes, itself included; 0 when it is none of Qt's.
int qtOptionLength(std::string_view argument) {
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const std::string_view word = argument.substr(0, argument.find('='));
    const bool withValue = std::ranges::find(qtOptionsWithValue, word) != qtOptionsWithValue.end();
    if (withValue) return argument.size() > word.size() ? 1 : 2;
    return std::ranges::find(qtOptionsAlone, word) != qtOptionsAlone.end() ? 1 : 0;
}

// What Qt says while it looks for the window system waits here: without a display it would say
// several lines before its abort, and a working start replays them as they came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> held;
std::string openingName;

void holdWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        held.push_back({type, context.category ? context.category : "", message});
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::string reason;
    if (!platform.isEmpty())
        reason = "the platform \"" + platform.toStdString() + "\" cannot be opened";
    else if (display.isEmpty() && wayland.isEmpty())
        reason = "there is no display (DISPLAY is not set)";
    else
        reason = "the display " + (display.isEmpty() ? wayland : display).toStdString() + " cannot be opened";
    std::fprintf(stderr,
                 "%s: cannot open its window: %s; to run it headless, start it with QT_QPA_PLATFORM=offscreen\n",
                 openingName.c_str(), reason.c_str());
    std::fflush(stderr);
    // A fatal message must not return; the process ends here, without Qt's abort.
    std::_Exit(1);
}

} // namespace

const char* version() { return FORMS_SUITE_VERSION; }

std::optional<int> readCommandLine(int argc, char** argv, const std::string& name, const std::string& about,
                                   std::vector<Option*> options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            print(stdout, usage(name, about, options));
            return 0;
        }
        if (argument == "--version") {
            print(stdout, name + " (Forms Suite) " + version() + '\n');
            return 0;
        }
        const auto own = std::ranges::find_if(options, [&](const Option* option) {
            const std::string prefix = "--" + option->name;
            return argument == prefix || argument.starts_with(prefix + "=");
        });
        if (own != options.end()) {
            const std::string prefix = "--" + (*own)->name;
            if (argument.size() <= prefix.size() + 1) {
                print(stderr,
                      name + ": " + prefix + " needs a value: " + prefix + "=" + (*own)->valueName + " (see --help)\n");
                return 2;
            }
            (*own)->value = std::string(argument.substr(prefix.size() + 1));
            continue;
        }
        if (!argument.starts_with("-") || argument == "-") continue;
        const int length = qtOptionLength(argument);
        if (length == 0) {
            print(stderr, name + ": unknown option " + std::string(argument) + "\n\n" + usage(name, about, options));
            return 2;
        }
        i += length - 1;
    }
    return std::nullopt;
}

std::unique_ptr<QApplication> openApplication(int& argc, char** argv, const std::string& name) {
    openingName = name;
    const QtMessageHandler previous = qInstallMessageHandler(holdWhileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& message : std::exchange(held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         message.category.empty() ? nullptr : message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    return application;
}

} // namespace forms::start
