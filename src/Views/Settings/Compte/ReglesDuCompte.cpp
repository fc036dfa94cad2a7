// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/ReglesDuCompte.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

#ifndef PICTAVO_ADRESSE_WEB
#error "PICTAVO_ADRESSE_WEB comes from the build configuration"
#endif

namespace ReglesDuCompte {

// Stateless decisions and texts for the account tab. The two predicates combine the typed input
// with whether a request is running, and the count texts pick their sentence by number. For an
// invitation, texteDePartage ends with the address from adresseDuSite, and courrielDePartage turns
// a text into a mail link.
bool peutDemanderUnCode(const QString& email, bool occupe)
{
    return !email.isEmpty() && !occupe;
}

bool peutValider(const QString& code, bool occupe)
{
    // Nothing is trimmed and size() counts UTF-16 units, so five digits and a space pass.
    return code.size() >= 6 && !occupe;
}

QString creditsDisponibles(qint64 credits)
{
    return formaterTraduit(selonLeNombre(credits, u"crédit disponible"_s, u"crédits disponibles"_s), {credits});
}

QString bilanAutresMac(std::optional<qint64> fermees)
{
    // An empty optional means no answer, kept apart from 0, an answer that closed nothing.
    if (!fermees)
        return traduire(u"Le service n'a pas répondu."_s);
    if (*fermees == 1)
        return traduire(u"1 session déconnectée."_s);
    if (*fermees != 0)
        return formaterTraduit(u"%d sessions déconnectées."_s, {*fermees});
    return traduire(u"Aucune autre session n'était ouverte."_s);
}

QString adresseDuSite()
{
    return QStringLiteral(PICTAVO_ADRESSE_WEB);
}

QString texteDePartage(const QString& code, qint64 pourcentage)
{
    // The values are listed in the order of the placeholders.
    return formaterTraduit(u"Je légende mes photos avec l'IA grâce à Pictavo. Mon code de parrainage : %@, vous "
                           "donne %d %% de réduction sur votre premier pack. %@"_s,
        {code, pourcentage, adresseDuSite()});
}

QUrl courrielDePartage(const QString& texte)
{
    // Encoded in full: a "&", "#" or "+" of the text must not end or change the body.
    return QUrl(u"mailto:?body="_s + QString::fromLatin1(QUrl::toPercentEncoding(texte)), QUrl::StrictMode);
}

} // namespace ReglesDuCompte
