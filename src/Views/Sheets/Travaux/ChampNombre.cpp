// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/ChampNombre.h"

#include "Views/Kit/Champs/StyleDeChamp.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

// Adapts a stock spin box so that typed numbers outside its bounds are clamped instead of refused.
// validate, valueFromText and fixup all rest on valeurSaisie, so what is accepted and the value it
// yields cannot disagree.
ChampNombre::ChampNombre(int valeur, int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    // The range comes first because setValue clamps to the range in force, 0 to 99 by default.
    setRange(minimum, maximum);
    setValue(valeur);
    setGroupSeparatorShown(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setMinimumWidth(largeur);
    QFont chiffres = font();
    chiffres.setFamily(QStringLiteral("monospace"));
    chiffres.setStyleHint(QFont::Monospace);
    setFont(chiffres);
    StyleDeChamp::appliquer(lineEdit(), 6);
}

std::optional<int> ChampNombre::valeurSaisie(const QString& texte) const
{
    QString nettoye = texte.trimmed();
    if (nettoye.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong lu = locale().toLongLong(nettoye, &ok);
    if (!ok) {
        // Digits beyond a 64-bit integer still say "above every bound".
        static const QRegularExpression chiffres(QStringLiteral("^[+-]?[0-9]+$"));
        // The conversion fails on overflow as well as on words; twenty nines match here and give
        // maximum().
        if (!chiffres.match(nettoye).hasMatch())
            return std::nullopt;
        return nettoye.startsWith(u'-') ? minimum() : maximum();
    }
    // Clamped while still 64 bits wide, so the narrowing to int cannot wrap.
    return int(std::clamp<qlonglong>(lu, minimum(), maximum()));
}

QValidator::State ChampNombre::validate(QString& texte, int&) const
{
    const QString nettoye = texte.trimmed();
    // An empty field or a lone sign is a step in typing, not an error.
    if (nettoye.isEmpty() || nettoye == u"-" || nettoye == u"+")
        return QValidator::Intermediate;
    return valeurSaisie(nettoye) ? QValidator::Acceptable : QValidator::Invalid;
}

int ChampNombre::valueFromText(const QString& texte) const
{
    return valeurSaisie(texte).value_or(value());
}

void ChampNombre::fixup(QString& texte) const
{
    // Text without an integer falls back to the current value.
    texte = textFromValue(valeurSaisie(texte).value_or(value()));
}
