// A test helper that starts as one instance of a single-instance program named on its
// command line and says what it became, one line each:
//   first                  it holds the lock; then "raised" for every later start that asks
//                          for its window, until its standard input ends
//   second asked|unanswered  another holds it; whether that one answered the raise request
//   refused <why>
#include "platform/win/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 2) return 2;
    SingleInstance instance(argv[1]);
    switch (instance.GetRole()) {
    case SingleInstance::Role::Refused:
        Say(QStringLiteral("refused ") + instance.Error());
        return 1;
    case SingleInstance::Role::Second:
        Say(instance.AskFirstToRaise() ? QStringLiteral("second asked") : QStringLiteral("second unanswered"));
        return 0;
    case SingleInstance::Role::First:
        break;
    }
    instance.OnRaiseRequest([] { Say(QStringLiteral("raised")); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&application] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) application.quit();
    });
    Say(QStringLiteral("first"));
    return QCoreApplication::exec();
}
