// The help categories the program's screens open, by name. Each is the
// number of an "@category" of data/help/vexalo_help.txt; vexalo-hlp refuses
// a source that lacks one, so the build of the shipped help file checks
// them all.
#pragma once

enum HelpTopic : int {
    HELP_NONE = 0,  // an item without help of its own: its menu's applies
    HELP_MAIN_MENU = 1,
    HELP_LEAVING_PULLDOWN = 3,
    HELP_PRINTING = 4,
    HELP_LIBRARY_DIRECTORY = 5,
    HELP_DIRECTORIES = 6,
    HELP_CONFIGURATION = 7,
    HELP_COLORS = 8,
    HELP_PRINTER_SELECTION = 9,
    HELP_DIRECTORY_TEXTS = 10,
    HELP_OS_SHELL = 11,
    HELP_EXIT = 12,
    HELP_SAVING = 13,
    HELP_FORM_FEED = 14,
    HELP_LINE_FEED = 15,
    HELP_PRINTER_PORT = 32,
};

struct HelpTopicUse {
    HelpTopic topic;
    const char* where;  // what opens it, for the compiler's message
};

constexpr HelpTopicUse HELP_TOPICS[] = {
    {HELP_MAIN_MENU, "the main menu"},
    {HELP_LEAVING_PULLDOWN, "the Exit items of the pull-downs"},
    {HELP_PRINTING, "the Print menu"},
    {HELP_LIBRARY_DIRECTORY, "the directory form of \"(New Dir)\""},
    {HELP_DIRECTORIES, "Directories and the fields of its form"},
    {HELP_CONFIGURATION, "the Config menu"},
    {HELP_COLORS, "Color selection"},
    {HELP_PRINTER_SELECTION, "Printer selection"},
    {HELP_DIRECTORY_TEXTS, "the directory forms"},
    {HELP_OS_SHELL, "OS Shell"},
    {HELP_EXIT, "Exit"},
    {HELP_SAVING, "Save configuration"},
    {HELP_FORM_FEED, "Form Feed"},
    {HELP_LINE_FEED, "Line Feed"},
    {HELP_PRINTER_PORT, "Printer Port selection"},
};
