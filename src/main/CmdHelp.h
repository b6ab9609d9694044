#pragma once
// The built-in help that main prints when started without arguments.

class CmdHelp {
public:
    // The option list, ending with an empty line.
    static void Print();
    // The example command line and the pointer to the README.
    static void PrintExample();
    // --help: the options of the option table that carry a description,
    // after the built-in help.
    static void PrintOptionsBeyond();
};
