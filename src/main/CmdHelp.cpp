/*
 * Prints the help texts to standard output. Two of them are fixed blocks; the third is built at
 * run time from cmdtab, the same table the command line parser looks options up in, so an option
 * given a description there shows up without a change here. The fixed option list has no such link
 * to the table: its text has to be edited by hand when one of its options changes.
 */
#include "main/CmdHelp.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "main/CmdlineParser.h"

void CmdHelp::Print() {
    // puts adds a newline of its own, so the one that closes this text yields the empty line at
    // the end.
    puts("--groups <Gr0> <Gr1>     * Set network group names.\n"
         "--ntw <file>             * Read network file, NTW format.\n"
         "--sif <file> <GroupName> * Read network file, SIF format.\n"
         "--grsig <file> <GroupName> * Load a graphlet counts file.\n"
         "                             The group name is one of those passed via\n"
         "                             --groups, and must be specified.\n"
         "--blast <file>           * Read a matrix with BLAST scores.\n"
         "--pop <N>                * Number of new individuals per iteration.\n"
         "                           (default = 400)\n"
         "--threads <N>            * Number of threads to use.\n"
         "                           (default = number of CPU cores)\n"
         "--undirected             * Treat networks as undirected.\n"
         "--maxiter <N>            * Stop after N iterations.\n"
         "--maxsecs <N>            * Stop after N seconds.\n"
         "--maxsame <N>            * Stop after N iterations without\n"
         "                            any score improvement.\n"
         "--config <opt>=<value>   * Set internal config option, e.g.\n"
         "                           \"--config weightGraphlets=0.5\".\n"
         "                           Alternatively, use -c in short.\n"
         "                           The param=value block must not contain spaces.\n"
         "                           See README file for a list of supported options.\n"
         "--no-workfiles           * Do not dump matrices to disk for re-use.\n"
         "--no-prematch            * Do not assume that nodes with the same name\n"
         "                           (case sensitive!) in both networks should be\n"
         "                           always matched.\n"
         "--logfile <file>         * Save statistics to file. (default: no logging)\n"
         "--logiter <N>            * Save one log entry each N iterations.\n"
         "                           Note that the first 200 iterations are always\n"
         "                           logged regardless of this setting. (default = 10)\n"
         "State related:\n"
         "--resume <file>          * Load a state dump and continue working on it.\n"
         "                           Upon exit, this state file will be overwritten,\n"
         "                           unless --no-save is given.\n"
         "--create                 * By default, --resume aborts if the state file\n"
         "                           does not exist. Adding --create will resume a state\n"
         "                           if it exists, and create a new one otherwise.\n"
         "--save <file>            * Specify state file name. If not given, this is\n"
         "                           either the file name passed to --resume,\n"
         "                           or a file name derived from a timestamp.\n"
         "                           The name of the results file is this + \".txt\".\n"
         "--autosave <N>           * Save state + results txt every N seconds.\n"
         "--no-save                * Do not save state before exiting, only results txt.\n");
}

void CmdHelp::PrintExample() {
    puts("Example:\n"
         "$ ./tolvar --resume test.state --create --groups DM hprd --ntw DM.ntw\n"
         " --ntw hprd.ntw --grsig hprd.sigs hprd --grsig DM.sigs DM --undirected\n"
         " --pop 1000 --maxsame 500 --no-prematch\n"
         "\n"
         "See the README for additional information and input file format descriptions.");
}

void CmdHelp::PrintOptionsBeyond() {
    // Laid out as the built-in help: the description starts in column 26,
    // or one blank after a longer option.
    const size_t kDescriptionColumn = 25;
    puts("\nOptions beyond the built-in help:");
    // The table has no stored length; the row with the null handler ends the loop.
    for (const CmdEntry* entry = cmdtab; entry->handler; ++entry) {
        // Rows without a description leave usage null as well, so this skip has to come before
        // usage is dereferenced below.
        if (!entry->help) continue;
        // An option without parameters has an empty usage, and the blank before it is then left
        // out.
        std::string head = std::string("--") + entry->option + (*entry->usage ? " " : "") + entry->usage;
        head.resize(std::max(head.size() + 1, kDescriptionColumn), ' ');
        std::string text = head + "* ";
        for (const char* c = entry->help; *c; ++c) {
            text += *c;
            // Descriptions hold bare newlines, so the indent is added here: 25 columns plus two
            // for the star and its blank. A head longer than 24 characters shifts only the first
            // line.
            if (*c == '\n') text += std::string(kDescriptionColumn + 2, ' ');
        }
        puts(text.c_str());
    }
}
