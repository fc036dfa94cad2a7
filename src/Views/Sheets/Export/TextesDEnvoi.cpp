// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/TextesDEnvoi.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Sending/ElementDEnvoi.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TextesDEnvoi {

namespace {

// Turns the figures of a send batch and of its items into the lines shown by the capsule and the
// detail, keeping no state between calls. While the batch runs, both the detail's count line and
// the capsule's first line come from one helper, which adds finished, failed and stopped items
// together. The count therefore moves on failures too: 3 sent, 1 failed and 1 stopped out of 10
// give "Envoi 5 / 10". After the batch the two lines part ways.
QString enCours(const ChiffresDEnvoi& c)
{
    return formaterTraduit(
        u"Envoi %@ / %@"_s, {nombreFormate(c.termines + c.echecs + c.annules), nombreFormate(c.elements)});
}

} // namespace

QString ligneDesNombres(const ChiffresDEnvoi& c)
{
    if (c.enCours)
        return enCours(c);
    // The sent part is there even at zero, so the sentence is never empty; the two other parts
    // join it only from one item up.
    QStringList parties{formaterSelonLeNombre(c.termines, u"%d photo envoyée"_s, u"%d photos envoyées"_s)};
    if (c.echecs >= 1)
        parties.append(formaterTraduit(u"%d en échec"_s, {c.echecs}));
    if (c.annules >= 1)
        parties.append(formaterSelonLeNombre(c.annules, u"%d non envoyée"_s, u"%d non envoyées"_s));
    return phraseDeListe(parties);
}

QString ligneDesOctets(const ChiffresDEnvoi& c)
{
    QString ligne = formaterTraduit(u"%@ sur %@"_s, {tailleEnOctets(c.octetsEnvoyes), tailleEnOctets(c.octetsTotaux)});
    // The finite check protects the cast below: converting an infinite double to an integer is
    // undefined.
    if (c.enCours && c.debit > 1 && std::isfinite(c.debit))
        ligne += u" · "_s + formaterTraduit(u"%@ par seconde"_s, {tailleEnOctets(qint64(c.debit))});
    return ligne;
}

QString ligneDeLaCapsule(const ChiffresDEnvoi& c)
{
    if (c.enCours)
        return enCours(c);
    // Failed and stopped items alike did not reach the server.
    return formaterSelonLeNombre(c.echecs + c.annules, u"%d photo non envoyée"_s, u"%d photos non envoyées"_s);
}

QString secondeLigneDeLaCapsule(bool enCours, const std::optional<QString>& fatalMessage, const QString& nomDuServeur,
    const std::optional<QString>& tempsRestant)
{
    // The fatal message wins even while the batch still runs.
    if (fatalMessage)
        return *fatalMessage;
    if (!enCours)
        return traduire(u"À relancer depuis la fenêtre d'export."_s);
    QStringList parties;
    if (!nomDuServeur.isEmpty())
        parties.append(nomDuServeur);
    if (tempsRestant && !tempsRestant->isEmpty())
        parties.append(*tempsRestant);
    return parties.join(u" · "_s);
}

double fraction(const ElementDEnvoi& e)
{
    return e.taille >= 1 ? std::clamp(double(e.envoyes) / double(e.taille), 0.0, 1.0) : 0.0;
}

QString pourcentage(const ElementDEnvoi& e)
{
    // The cast truncates, so 999 bytes of 1000 give 99 and rounding never announces 100 early.
    const qint64 entier = e.taille >= 1 ? qint64(double(e.envoyes) * 100.0 / double(e.taille)) : 0;
    return QString::number(entier) + u" %"_s;
}

QString symboleDuProtocole(ProtocoleDEnvoi protocole)
{
    switch (protocole) {
    case ProtocoleDEnvoi::sftp: return u"lock.shield"_s;
    case ProtocoleDEnvoi::ftp: return u"server.rack"_s;
    case ProtocoleDEnvoi::s3: return u"cloud"_s;
    case ProtocoleDEnvoi::webdav: return u"externaldrive.connected.to.line.below"_s;
    }
    return u"server.rack"_s;
}

} // namespace TextesDEnvoi
