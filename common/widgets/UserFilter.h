#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// The free filter a user builds in the filter builder: conditions on columns joined with
// "VE"/"VEYA" ("VE" binds tighter, as in SQL). Texts compare by the Turkish case rules; less,
// greater and between compare dates, times and numbers as such (dates typed as dd.MM.yyyy) and
// texts in Turkish alphabetical order. Between includes both ends.
struct UserCondition {
    enum Op { Equals, NotEquals, Contains, BeginsWith, Less, Greater, Between, Empty, NotEmpty };
    enum Join { And, Or };
    Join join = And;   // joins it to the conditions before it (not used for the first)
    int column = -1;   // column of the grid's table
    Op op = Contains;
    QString value;
    QString value2;    // upper end of Between
    bool operator==(const UserCondition&) const = default;
};

struct UserFilter {
    // One cell as the filter sees it: the stored value and the text the grid shows for it.
    struct Cell {
        QVariant value;
        QString shown;
    };
    using CellOf = std::function<Cell(int column)>;
    using TitleOf = std::function<QString(int column)>;

    QList<UserCondition> conditions;
    bool isEmpty() const { return conditions.isEmpty(); }
    bool matches(const CellOf& cellOf) const;
    // The filter as one line, e.g.  Adı içerir "ali" VEYA Kart No > 100
    QString text(const TitleOf& titleOf) const;

    static bool conditionMatches(const UserCondition& c, const Cell& cell);
    static QString opText(UserCondition::Op op);      // "eşittir", "içerir", ...
    static QString joinText(UserCondition::Join join);// "VE", "VEYA"
    static bool needsValue(UserCondition::Op op);     // false for Empty/NotEmpty
    bool operator==(const UserFilter&) const = default;
};
