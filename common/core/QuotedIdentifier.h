#pragma once
#include <QString>

// A database, table or column name as it may stand in a statement: in backquotes, a backquote
// inside doubled, so even an odd name cannot change what the statement does. Names still come
// only from fixed lists or from the server itself; values always go in as bound parameters.
QString quotedIdentifier(const QString& name);
