// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/ReponseS3.h"

#include "Sending/Protocols/TransfertHTTP.h"
#include "platform/XML/XMLDocument.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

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
    return texte.mid(debut + ouvrante.size(), fin - debut - ouvrante.size());
}

ErreurDEnvoi erreurPourS3(long statut, const QByteArray& corps, const QString& chemin, const QString& bucket)
{
    const QString code = texteDeBalise(u"Code"_s, corps).value_or(QString());
    switch (statut) {
    case 301: return ErreurDEnvoi::dossierIntrouvable(bucket);
    case 400:
        if (code == u"EntityTooLarge"_s)
            return ErreurDEnvoi::espaceInsuffisant();
        break;
    case 401: return ErreurDEnvoi::identifiantsRefuses();
    case 403:
        if (code == u"AccessDenied"_s || code == u"AllAccessDisabled"_s)
            return ErreurDEnvoi::accesRefuse(chemin);
        return ErreurDEnvoi::identifiantsRefuses();
    case 404: return ErreurDEnvoi::dossierIntrouvable(code == u"NoSuchBucket"_s ? bucket : chemin);
    case 507: return ErreurDEnvoi::espaceInsuffisant();
    default: break;
    }
    if (!code.isEmpty() && (statut < 500 || statut > 599))
        return ErreurDEnvoi::autre(code + u" ("_s + QString::number(statut) + u')');
    return serveurARepondu(statut);
}

std::optional<QString> regionDeLaReponse(const ResultatDeTransfert& reponse)
{
    const QByteArray entete = reponse.entete("x-amz-bucket-region").value_or(QByteArray());
    if (!entete.isEmpty())
        return QString::fromUtf8(entete);
    if (reponse.statut != 400 && reponse.statut != 301)
        return std::nullopt;
    std::optional<QString> region = texteDeBalise(u"Region"_s, reponse.corps);
    if (region && region->isEmpty())
        return std::nullopt;
    return region;
}

namespace {
void parcourir(const XMLElement& element, bool dansUnPrefixeCommun, LecteurDeListeS3& lecteur)
{
    const QString nom = element.nom();
    if (nom == u"Key"_s)
        lecteur.cles.append(element.valeurTexte());
    else if (nom == u"Prefix"_s && dansUnPrefixeCommun)
        lecteur.prefixes.append(element.valeurTexte());
    for (const XMLElement& enfant : element.elementsEnfants())
        parcourir(enfant, dansUnPrefixeCommun || nom == u"CommonPrefixes"_s, lecteur);
}
} // namespace

LecteurDeListeS3::LecteurDeListeS3(const QByteArray& corps)
{
    const XMLDocument document = XMLDocument::lireCeQuiSeLit(corps);
    if (const std::optional<XMLElement> racine = document.racine())
        parcourir(*racine, false, *this);
}
