/*
 * Splits command-line arguments into operands and options, finds an option's value, and builds the
 * help and usage texts. Nothing here depends on a command's own options type, so the templates in
 * the header share it: ParseCommand calls ReadOptionArgument, then NamesHelp and OptionValue for
 * an argument that is an option, and HelpText joins OptionHelpLines into CommandHelpText.
 */
#include "cli/OptionTable.h"

#include <algorithm>
#include <cstdio>

#include "base/ShownText.h"

namespace quillane::option_table {

namespace {

constexpr OptionNames kHelpOption{'h', "help", ""};
constexpr std::string_view kHelpDescription = "show this help";

// Where the descriptions of the help text start, after the option names.
constexpr std::size_t kDescriptionColumn = 24;

}  // namespace

// The result's longName is a view into `argument`, so that string must outlive the result;
// `attached` is a copy.
OptionArgument ReadOptionArgument(const std::string& argument) {
    OptionArgument read;
    // "-" alone is an operand (standard input, to commands that read it), as is anything not
    // starting with "-".
    if (argument.size() < 2 || argument[0] != '-') return read;
    if (argument == "--") {
        read.kind = OptionArgument::Kind::EndOfOptions;
    } else if (argument[1] == '-') {
        const std::size_t equals = argument.find('=');
        read.kind = OptionArgument::Kind::Long;
        // For "--name=value" `equals` is 6, so the name is the 4 characters from position 2.
        // "--name=" still sets `attached`, to an empty string, which differs from having no value
        // attached.
        read.longName = std::string_view(argument).substr(2, equals == std::string::npos ? equals : equals - 2);
        if (equals != std::string::npos) read.attached = argument.substr(equals + 1);
    } else {
        read.kind = OptionArgument::Kind::Short;
        read.shortName = argument[1];
        // Short flags do not combine: "-ab" is option a with the value "b", which OptionValue
        // refuses when a is a flag.
        if (argument.size() > 2) read.attached = argument.substr(2);
    }
    return read;
}

bool NamesHelp(const OptionArgument& argument) {
    return argument.kind == OptionArgument::Kind::Long ? argument.longName == kHelpOption.longName
                                                       : argument.shortName == kHelpOption.shortName;
}

Result<std::string> OptionValue(const OptionNames& option, std::optional<std::string> attached,
                                const std::vector<std::string>& args, std::size_t& next) {
    if (option.valueName.empty()) {
        if (attached) return Fail(OptionLabel(option.longName) + " takes no value");
        return std::string();
    }
    if (attached) return std::move(*attached);
    // The next argument is taken even when it starts with "-". Moving `next` onto it makes the
    // parser's own increment step past it, so the value is not read again as an operand.
    if (next + 1 < args.size()) return args[++next];
    return Fail(OptionLabel(option.longName) + " needs a value");
}

std::string OptionLabel(std::string_view longName) {
    return "--" + std::string(longName);
}

std::string OptionHelpLines(const OptionNames& option, std::string_view description, const std::string& choices) {
    std::string names(4, ' ');
    if (option.shortName != 0) {
        names[0] = '-';
        names[1] = option.shortName;
        names[2] = ',';
    }
    names.append(OptionLabel(option.longName));
    if (!option.valueName.empty()) names.append(" ").append(option.valueName);
    // Pads to column 24 but keeps at least one space: "-r, --resolution NAME" grows from 21
    // characters to 24, while a 28-character name part grows to 29 and pushes its description
    // right.
    names.resize(std::max<std::size_t>(names.size() + 1, kDescriptionColumn), ' ');
    std::string lines = "  " + names + std::string(description) + "\n";
    // The 2 added is the indent that the line above puts before the names.
    if (!choices.empty()) lines.append(kDescriptionColumn + 2, ' ').append("one of ").append(choices).append("\n");
    return lines;
}

std::string CommandHelpText(std::string_view name, std::string_view operands, std::string_view about,
                            std::string_view optionLines, std::string_view notes) {
    std::string text = "Usage: quillane " + std::string(name) + " " + std::string(operands) + "\n";
    text.append(about).append("\nOptions:\n").append(optionLines);
    text += OptionHelpLines(kHelpOption, kHelpDescription, {});
    return text.append(notes);
}

int ReportUsageError(std::string_view name, std::string_view operands, std::string_view reason) {
    const std::string command(name);
    const std::string message = "quillane " + command + ": " + ShownText(reason) + "\nUsage: quillane " + command +
                                " " + std::string(operands) + "\nTry 'quillane " + command +
                                " --help' for the options.\n";
    std::fputs(message.c_str(), stderr);
    return 2;
}

int PrintCommandHelp(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return 0;
}

}  // namespace quillane::option_table
