// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/OutilsDuService.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace OutilsDuService {

// Gathers small text rules with no state beyond two patterns compiled once: addresses, path
// patterns, random text and dates. Readers that can fail return an empty optional instead of a
// partial result. Dates are brought to UTC both when read and when written, so a date read with an
// offset is written back as the same instant ending in "Z".
QString adresseNormalisee(const QString& adresse)
{
    return adresse.trimmed().toLower();
}

bool adresseBienFormee(const QString& adresse)
{
    static const QRegularExpression forme(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return adresse.size() <= 254 && forme.match(adresse).hasMatch();
}

std::optional<QStringList> correspondance(const QString& motif, const QString& chemin)
{
    const QStringList attendus = motif.split(u'/');
    const QStringList segments = chemin.split(u'/');
    if (attendus.size() != segments.size())
        return std::nullopt;
    QStringList parties;
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        if (attendus[i] == u"*") {
            if (segments[i].isEmpty())
                return std::nullopt;
            parties.append(segments[i]);
        } else if (attendus[i] != segments[i]) {
            return std::nullopt;
        }
    }
    return parties;
}

QString aleatoire(int octets)
{
    QByteArray tirage(octets, '\0');
    QRandomGenerator::system()->generate(tirage.begin(), tirage.end());
    // Without padding, 16 bytes make 22 characters.
    return QString::fromLatin1(tirage.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString tirage(int longueur, QStringView alphabet)
{
    QString texte;
    // The alphabet must not be empty, since each draw indexes into it.
    for (int i = 0; i < longueur; ++i)
        texte.append(alphabet.at(QRandomGenerator::system()->bounded(static_cast<int>(alphabet.size()))));
    return texte;
}

std::optional<QDateTime> dateInternet(const QString& texte)
{
    static const QRegularExpression forme(
        u"^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"_s);
    const QRegularExpressionMatch parties = forme.match(texte);
    if (!parties.hasMatch())
        return std::nullopt;
    // Qt reads at most milliseconds: the fraction is cut to three digits.
    const QString fraction = parties.captured(2).left(4);
    QDateTime date = QDateTime::fromString(parties.captured(1) + fraction + parties.captured(3), Qt::ISODateWithMs);
    // The pattern checks only the shape; a month 13 passes it and is stopped here.
    if (!date.isValid())
        return std::nullopt;
    // "2024-03-05T14:07:09.250+01:00" becomes 13:07:09.250 UTC.
    return date.toUTC();
}

QString texteDeDate(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace OutilsDuService
