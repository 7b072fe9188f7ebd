#pragma once
// The program's help page: the page shipped beside the program (installed under
// <prefix>/share/inkwarde/help/, laid out the same way in the build folder). A program
// without its shipped files still has the page: it is also built into the program and then
// written out to the user's cache folder so that the default browser can show it.

#include <QByteArray>
#include <QString>
#include <functional>

class QUrl;

// The page as built into the program (UTF-8 HTML).
QByteArray HelpPageContent();

// The help page shipped beside the program ("help/index.html" of its shipped files), or empty
// when it is not there.
QString HelpPageShippedFile();

// The full path of the help page in the user's cache folder ("help/index.html" there),
// written from the built-in page when it is missing or differs from it. Empty when the page
// cannot be written.
QString HelpPageCacheFile();

// The help page to open: the shipped one, else the one in the user's cache folder. Empty
// when neither is there.
QString HelpPageFile();

// Opens the help page in the default browser. False when the page could not be written or
// no browser could be started.
bool HelpPageOpen();

// Opens the help page with open (the default browser unless a test says otherwise) and
// returns what to tell the user: nothing when it opened; when no browser could be started,
// the page's path, so that it can be opened by hand; when the page could not be written,
// that.
QString HelpPageOpenReport(const std::function<bool(const QUrl&)>& open = nullptr);
