#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace quillane {

// Every command of the command line reads its arguments through one table of its options, and
// its help text is made from that table, so each command takes --name, --name=value,
// --name value, -x, -xvalue, -x value and "--" alike, fails with the same messages and exit
// status, and answers -h and --help:
//
//   const CommandOption<CoordsOptions> kOptions[] = {...};
//   int RunCoords(args) { return RunCommand(CoordsSyntax(), args, [](const CoordsOptions& o) {...}); }

// One option of a command. `Options` is what the command was asked to do, which `apply` fills in.
template <class Options>
struct CommandOption {
    char shortName;  // 0 when the option has only a long name
    std::string_view longName;
    std::string_view valueName;  // empty for a flag
    std::string_view description;
    // What the option does with its value (ignored by flags); fails saying why when the value is bad.
    Status (*apply)(Options&, std::string_view value);
    std::string (*choices)();  // the accepted values, for the help text; may be null
};

// A command's arguments as its usage line, its help text and its parser see them.
template <class Options>
struct CommandSyntax {
    std::string_view name;  // as typed after "quillane"
    std::string operands;   // the usage line after the name, "[OPTIONS] PICTURE..."
    std::string about;      // the help's first part, what the command does; ends with a line end
    // The command's own options, in the help's order; -h, --help is every command's and comes last.
    std::span<const CommandOption<Options>> options;
    // Takes an argument that is not an option (every argument after "--"); fails saying why when
    // the command takes no more of them, or not this one.
    Status (*operand)(Options&, std::string_view);
    // Checks the options together once every argument is read and fills in what depends on
    // several of them; may be null.
    Status (*finish)(Options&);
    std::string notes;  // the help's part after the options, starting with an empty line
};

// The arguments read: the options, or only that the help was asked for.
template <class Options>
struct ParsedCommand {
    Options options;
    // -h or --help came before any mistake: the command shows its help and does nothing else,
    // whatever follows.
    bool help = false;
};

// The parts of the parser and the help text that are the same whatever the command's options.
namespace option_table {

// What the parser needs to know of one option.
struct OptionNames {
    char shortName;
    std::string_view longName;
    std::string_view valueName;
};

// One argument seen by the parser.
struct OptionArgument {
    enum class Kind { Operand, EndOfOptions, Long, Short };
    Kind kind = Kind::Operand;
    std::string_view longName;            // Long only
    char shortName = 0;                   // Short only
    std::optional<std::string> attached;  // the value given as --name=value or -xvalue
};

OptionArgument ReadOptionArgument(const std::string& argument);

// Whether the argument names the help option, which every command has.
bool NamesHelp(const OptionArgument& argument);

// The option's value: the one attached, or the next argument (then `next` moves past it); fails
// saying why when a flag has one or an option lacks it.
Result<std::string> OptionValue(const OptionNames& option, std::optional<std::string> attached,
                                const std::vector<std::string>& args, std::size_t& next);

// "--name", as messages name an option.
std::string OptionLabel(std::string_view longName);

// One option of the help text's list, with its choices on a line of their own beneath it.
std::string OptionHelpLines(const OptionNames& option, std::string_view description, const std::string& choices);

// The help text of a command around its option lines.
std::string CommandHelpText(std::string_view name, std::string_view operands, std::string_view about,
                            std::string_view optionLines, std::string_view notes);

// Writes the reason arguments were refused, the usage line and where the help is to standard
// error; returns 2, the exit status of a usage error.
int ReportUsageError(std::string_view name, std::string_view operands, std::string_view reason);

// Writes the help text to standard output; returns 0.
int PrintCommandHelp(const std::string& text);

}  // namespace option_table

template <class Options>
Result<ParsedCommand<Options>> ParseCommand(const CommandSyntax<Options>& syntax,
                                            const std::vector<std::string>& args) {
    using namespace option_table;
    ParsedCommand<Options> parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionArgument argument = optionsEnded ? OptionArgument{} : ReadOptionArgument(args[i]);
        if (argument.kind == OptionArgument::Kind::Operand) {
            if (Status taken = syntax.operand(parsed.options, args[i]); !taken) return Fail(taken.error());
            continue;
        }
        if (argument.kind == OptionArgument::Kind::EndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (NamesHelp(argument)) {
            if (argument.attached) return Fail(OptionLabel("help") + " takes no value");
            parsed.help = true;
            return parsed;
        }
        const CommandOption<Options>* option = nullptr;
        for (const CommandOption<Options>& candidate : syntax.options) {
            if (argument.kind == OptionArgument::Kind::Long ? candidate.longName == argument.longName
                                                            : candidate.shortName == argument.shortName) {
                option = &candidate;
                break;
            }
        }
        if (option == nullptr) return Fail("unknown option '" + args[i] + "'");
        const Result<std::string> value =
            OptionValue({option->shortName, option->longName, option->valueName}, argument.attached, args, i);
        if (!value) return Fail(value.error());
        if (Status applied = option->apply(parsed.options, *value); !applied)
            return Fail(OptionLabel(option->longName) + ": " + applied.error());
    }
    if (syntax.finish) {
        if (Status finished = syntax.finish(parsed.options); !finished) return Fail(finished.error());
    }
    return parsed;
}

template <class Options>
std::string HelpText(const CommandSyntax<Options>& syntax) {
    using namespace option_table;
    std::string lines;
    for (const CommandOption<Options>& option : syntax.options) {
        lines += OptionHelpLines({option.shortName, option.longName, option.valueName}, option.description,
                                 option.choices ? option.choices() : std::string());
    }
    return CommandHelpText(syntax.name, syntax.operands, syntax.about, lines, syntax.notes);
}

// Reads `args` by `syntax` and runs `run` with the options; shows the help instead when it is
// asked for (exit status 0), or why the arguments are refused (exit status 2).
template <class Options, class Run>
int RunCommand(const CommandSyntax<Options>& syntax, const std::vector<std::string>& args, Run run) {
    const Result<ParsedCommand<Options>> parsed = ParseCommand(syntax, args);
    if (!parsed) return option_table::ReportUsageError(syntax.name, syntax.operands, parsed.error());
    if (parsed->help) return option_table::PrintCommandHelp(HelpText(syntax));
    return run(parsed->options);
}

}  // namespace quillane
