#pragma once
// What the command line asks of a program at start-up: a new document, or the file named.

#include <QStringList>

#include <filesystem>

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen };

    // The arguments after the program's name: none makes a new document, a file name opens
    // that file. Arguments beginning with "-" are options of Qt's and are skipped.
    void Parse(const QStringList& arguments);

    ShellCommand m_nShellCommand = FileNew;
    std::filesystem::path m_strFileName;
};
