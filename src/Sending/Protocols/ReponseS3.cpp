// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/ReponseS3.h"

#include "Sending/Protocols/TransfertHTTP.h"
#include "Sending/TexteDuServeur.h"
#include "platform/XML/XMLDocument.h"

#include <QStringDecoder>

#include <vector>

using namespace Qt::StringLiterals;

// Turns S3 replies into what the S3 destination acts on: a send error, a region or the names of a
// listing. Errors and regions come from a plain text search with texteDeBalise, which needs no
// well-formed document. Listings go through the XML parser and a walk with its own stack, so that
// a body broken off still gives its completed names.
std::optional<QString> texteDeBalise(const QString& nom, const QByteArray& corps)
{
    QStringDecoder decodeur(QStringDecoder::Utf8);
    const QString texte = decodeur(corps);
    if (decodeur.hasError())
        return std::nullopt;
    const QString ouvrante = u'<' + nom + u'>';
    const qsizetype debut = texte.indexOf(ouvrante);
    const qsizetype fin = texte.indexOf(u"</"_s + nom + u'>');
    if (debut < 0 || fin < 0 || fin < debut + ouvrante.size())
        return std::nullopt;
    // For "Code" in "<Code>X</Code>", debut is 0, fin is 7 and the opening tag has 6 characters: 1
    // character is taken, from position 6.
    return texte.mid(debut + ouvrante.size(), fin - debut - ouvrante.size());
}

namespace {
// The longest server text shown in an error; a real S3 code is some thirty characters.
constexpr int longueurMaximaleDuCode = 64;
} // namespace

ErreurDEnvoi erreurPourS3(long statut, const QByteArray& corps, const QString& chemin, const QString& bucket)
{
    const QString code = texteDuServeur(texteDeBalise(u"Code"_s, corps).value_or(QString()), longueurMaximaleDuCode);
    switch (statut) {
    // S3 redirects a bucket addressed in the wrong place, so the error names the bucket and not
    // the path.
    case 301: return ErreurDEnvoi::dossierIntrouvable(bucket);
    case 400:
        if (code == u"EntityTooLarge"_s)
            return ErreurDEnvoi::espaceInsuffisant();
        break;
    case 401: return ErreurDEnvoi::identifiantsRefuses();
    case 403:
        if (code == u"AccessDenied"_s || code == u"AllAccessDisabled"_s)
            return ErreurDEnvoi::accesRefuse(chemin);
        // Any other code counts as refused credentials, and so does a missing one, as in the reply
        // to a HEAD, which has no body.
        return ErreurDEnvoi::identifiantsRefuses();
    case 404: return ErreurDEnvoi::dossierIntrouvable(code == u"NoSuchBucket"_s ? bucket : chemin);
    case 507: return ErreurDEnvoi::espaceInsuffisant();
    default: break;
    }
    // A 5xx is told by its status even when it has a code. A 409 with the code "OperationAborted"
    // reads "OperationAborted (409)".
    if (!code.isEmpty() && (statut < 500 || statut > 599))
        return ErreurDEnvoi::autre(code + u" ("_s + QString::number(statut) + u')');
    return serveurARepondu(statut);
}

std::optional<QString> regionDeLaReponse(const ResultatDeTransfert& reponse)
{
    const QByteArray entete = reponse.entete("x-amz-bucket-region").value_or(QByteArray());
    // An empty header counts as an absent one and lets the body be searched.
    if (!entete.isEmpty())
        return QString::fromUtf8(entete);
    if (reponse.statut != 400 && reponse.statut != 301)
        return std::nullopt;
    std::optional<QString> region = texteDeBalise(u"Region"_s, reponse.corps);
    if (region && region->isEmpty())
        return std::nullopt;
    return region;
}

LecteurDeListeS3::LecteurDeListeS3(const QByteArray& corps)
{
    const XMLDocument document = XMLDocument::lireCeQuiSeLit(corps);
    if (document.profondeur(profondeurMaximaleDUneListe + 1) > profondeurMaximaleDUneListe)
        throw reponseIllisible();
    const std::optional<XMLElement> racine = document.racine();
    if (!racine)
        return;
    // A walk in document order, without recursion; an element that a broken-off body left open
    // is not read (but for the root, open whenever the body broke off).
    struct AVisiter {
        XMLElement element;
        // Passed down to everything below a CommonPrefixes element. A listing also has a Prefix
        // directly under its root, which repeats the one asked for and must not be taken for a
        // folder.
        bool dansUnPrefixeCommun;
    };
    std::vector<AVisiter> aVisiter{{*racine, false}};
    while (!aVisiter.empty()) {
        const AVisiter courant = aVisiter.back();
        aVisiter.pop_back();
        if (courant.element != *racine && !document.estAcheve(courant.element))
            continue;
        const QString nom = courant.element.nom();
        if (nom == u"Key"_s)
            cles.append(courant.element.valeurTexte());
        else if (nom == u"Prefix"_s && courant.dansUnPrefixeCommun)
            prefixes.append(courant.element.valeurTexte());
        const QList<XMLElement> enfants = courant.element.elementsEnfants();
        // Reversed so that the first child is popped first, which keeps keys and prefixes in
        // document order.
        for (auto enfant = enfants.crbegin(); enfant != enfants.crend(); ++enfant)
            aVisiter.push_back({*enfant, courant.dansUnPrefixeCommun || nom == u"CommonPrefixes"_s});
    }
}
