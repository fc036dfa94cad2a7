// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/WebDAV.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CheminsDistants.h"
#include "Sending/Protocols/LecteurPropfind.h"
#include "Sending/Protocols/TransfertHTTP.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool reussi(long statut)
{
    return statut >= 200 && statut <= 299;
}

std::optional<QUrl> baseDe(const ServeurDEnvoi& serveur)
{
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(serveur.adresse.trimmed(), QUrl::StrictMode);
    if (serveur.port != 443)
        url.setPort(int(serveur.port));
    url.setPath(u"/"_s);
    if (!url.isValid() || url.host().isEmpty() || serveur.port <= 0 || serveur.port > 65535)
        return std::nullopt;
    return url;
}

} // namespace

const QByteArray WebDAV::corpsPropfind = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                         "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getcontentlength/>"
                                         "<d:resourcetype/></d:prop></d:propfind>";

WebDAV::WebDAV(ServeurDEnvoi serveur_, SecretsDuServeur secrets_)
    : serveur(std::move(serveur_)), secrets(std::move(secrets_)), base_(baseDe(serveur))
{
}

void WebDAV::enregistrer(RegistreDeDestinations& registre)
{
    registre.enregistrer(ProtocoleDEnvoi::webdav, [](const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) {
        return std::make_unique<WebDAV>(serveur, secrets);
    });
}

QUrl WebDAV::urlDElement(const QString& chemin) const
{
    QUrl url = base_.value_or(QUrl());
    QByteArray encode = "/";
    QList<QByteArray> segments;
    for (const QString& composant : composantsDeChemin(chemin))
        segments.append(QUrl::toPercentEncoding(composant));
    encode += segments.join('/');
    url.setPath(QString::fromLatin1(encode), QUrl::StrictMode);
    return url;
}

QUrl WebDAV::urlDeDossier(const QString& chemin) const
{
    if (composantsDeChemin(chemin).isEmpty())
        return base_.value_or(QUrl());
    QUrl url = urlDElement(chemin);
    url.setPath(url.path(QUrl::FullyEncoded) + u'/', QUrl::StrictMode);
    return url;
}

ErreurDEnvoi WebDAV::erreurPourStatut(long statut, const QString& chemin)
{
    switch (statut) {
    case 401: return ErreurDEnvoi::identifiantsRefuses();
    case 403: return ErreurDEnvoi::accesRefuse(chemin);
    case 404:
    case 409: return ErreurDEnvoi::dossierIntrouvable(chemin);
    case 507: return ErreurDEnvoi::espaceInsuffisant();
    case 502:
    case 503:
    case 504: return serveurARepondu(statut);
    default: break;
    }
    // Apache answers a write into a folder it may not write with a bare 500: it has the bytes and
    // refuses them, which the same request would meet again.
    if (statut >= 400 && statut <= 599) {
        return ErreurDEnvoi::autre(formaterTraduit(
            u"Le serveur a refusé « %@ » (réponse %d)."_s, {chemin.mid(chemin.lastIndexOf(u'/') + 1), int(statut)}));
    }
    return serveurARepondu(statut);
}

RequeteURL WebDAV::requete(
    const QByteArray& methode, const QUrl& url, const QList<QByteArray>& entetes, const QByteArray& corps) const
{
    // An address that makes no URL is refused rather than replaced: the password goes nowhere else.
    if (!base_)
        throw ErreurDEnvoi::autre(traduire(u"L'adresse du serveur n'est pas valide."_s));
    RequeteURL r;
    r.methode = methode;
    r.adresse = url;
    r.entetes = entetes;
    r.corps = corps;
    r.utilisateur = serveur.utilisateur;
    r.motDePasse = secrets.motDePasse;
    r.limites = limitesHTTPDEnvoi();
    return r;
}

QCoro::Task<ResultatDeTransfert> WebDAV::proprietesDe(QUrl url)
{
    RequeteURL propfind = requete("PROPFIND", url, {"Depth: 0"}, corpsPropfind);
    propfind.tailleMaximaleDeLaReponse = tailleMaximaleDUneReponseDeProfondeur0;
    co_return co_await transfererHTTP(std::move(propfind), operations);
}

QCoro::Task<bool> WebDAV::estUnDossier(QUrl url)
{
    const ResultatDeTransfert proprietes = co_await proprietesDe(url);
    if (!reussi(proprietes.statut))
        co_return false;
    const std::optional<LecteurPropfind::Entree> entree
        = LecteurPropfind(proprietes.corps).entreeDe(url.path(QUrl::FullyDecoded));
    co_return entree && entree->collection;
}

QCoro::Task<> WebDAV::connecter()
{
    RequeteURL envoi = requete("PROPFIND", urlDeDossier(serveur.cheminDistant), {"Depth: 0"});
    envoi.tailleMaximaleDeLaReponse = tailleMaximaleDUneReponseDeProfondeur0;
    const ResultatDeTransfert reponse = co_await transfererHTTP(std::move(envoi), operations);
    if (!reussi(reponse.statut) && reponse.statut != 404)
        throw erreurPourStatut(reponse.statut, serveur.cheminDistant);
}

QCoro::Task<> WebDAV::deconnecter()
{
    // Each request runs to its end in the shared session: nothing stays open here.
    co_return;
}

QCoro::Task<> WebDAV::creerDossier(QString chemin)
{
    for (const QString& niveau : cheminsSuccessifs(chemin)) {
        RequeteURL envoi = requete("MKCOL", urlDeDossier(niveau), {});
        const ResultatDeTransfert reponse = co_await transfererHTTP(std::move(envoi), operations);
        if (reussi(reponse.statut) || reponse.statut == 405)
            continue;
        // Another connection to the same server (a second worker of the send queue) may have made
        // the level in the meantime, which a server refuses as it would any other MKCOL: then it
        // exists, which is all that is asked.
        if (!co_await estUnDossier(urlDeDossier(niveau)))
            throw erreurPourStatut(reponse.statut, niveau);
    }
}

QCoro::Task<std::optional<qint64>> WebDAV::tailleDistante(QString chemin)
{
    const QUrl url = urlDElement(chemin);
    RequeteURL envoi = requete("HEAD", url, {});
    const ResultatDeTransfert tete = co_await transfererHTTP(std::move(envoi), operations);
    if (tete.statut == 404)
        co_return std::nullopt;
    if (!reussi(tete.statut))
        throw erreurPourStatut(tete.statut, chemin);
    if (const std::optional<QByteArray> longueur = tete.entete("Content-Length")) {
        if (const std::optional<qint64> taille = entierDecimal(*longueur))
            co_return taille;
    }
    const ResultatDeTransfert proprietes = co_await proprietesDe(url);
    if (!reussi(proprietes.statut))
        throw erreurPourStatut(proprietes.statut, chemin);
    const LecteurPropfind lecteur(proprietes.corps);
    co_return lecteur.entrees.isEmpty() ? std::nullopt : lecteur.entrees.first().taille;
}

QCoro::Task<> WebDAV::envoyer(
    QString fichierLocal, QString cheminDistant, qint64, std::function<void(qint64)> progression)
{
    // Every upload sends the whole file: a PUT cannot write from an offset.
    const QUrl url = urlDElement(cheminDistant);
    RequeteURL envoi = requete("PUT", url, {"Content-Type: application/octet-stream"});
    envoi.fichierACorps = fichierLocal;
    envoi.progression = std::move(progression);
    const ResultatDeTransfert reponse = co_await transfererHTTP(std::move(envoi), operations);
    if (reussi(reponse.statut))
        co_return;
    // A folder of that name refuses the file (Apache: 409, "Cannot PUT to a collection"), which
    // the status alone would tell as a missing folder.
    if (reponse.statut >= 400 && reponse.statut <= 499 && reponse.statut != 401 && co_await estUnDossier(url))
        throw ErreurDEnvoi::nomPrisParUnDossier(cheminDistant);
    throw erreurPourStatut(reponse.statut, cheminDistant);
}

QCoro::Task<QStringList> WebDAV::lister(QString chemin)
{
    const QUrl url = urlDeDossier(chemin);
    RequeteURL envoi = requete("PROPFIND", url, {"Depth: 1"}, corpsPropfind);
    const ResultatDeTransfert reponse = co_await transfererHTTP(std::move(envoi), operations);
    if (!reussi(reponse.statut))
        throw erreurPourStatut(reponse.statut, chemin);
    QString dossier = url.path(QUrl::FullyDecoded);
    if (dossier.endsWith(u'/'))
        dossier.chop(1);
    QStringList noms;
    for (LecteurPropfind::Entree entree : LecteurPropfind(reponse.corps).entrees) {
        if (entree.chemin.endsWith(u'/'))
            entree.chemin.chop(1);
        if (entree.chemin.isEmpty() || entree.chemin == dossier)
            continue;
        noms.append(entree.chemin.mid(entree.chemin.lastIndexOf(u'/') + 1));
    }
    co_return noms;
}

void WebDAV::annuler()
{
    operations.annuler();
}

QCoro::Task<> WebDAV::renommer(QString chemin, QString nouveauChemin)
{
    // A MOVE allowed to overwrite would replace a folder with all it holds: the new name's kind is
    // looked at first, and the overwrite is allowed only where the reply names a file there. A file
    // is replaced by the server in the MOVE; a free name is taken only if it is still free when the
    // MOVE arrives (412 otherwise, and the kind is looked at again). A successful reply that names
    // nothing there (a page of HTML, an empty body) allows no overwrite.
    // Apache's mod_dav removes the older file itself before it renames, so that the name is missing
    // for a moment at each replace: from 1 to 23 ms with an older photo of 33 MB.
    constexpr int essais = 2;
    const QUrl cible = urlDElement(nouveauChemin);
    ResultatDeTransfert reponse;
    bool rienDeNomme = false;
    for (int essai = 0; essai < essais; ++essai) {
        const ResultatDeTransfert proprietes = co_await proprietesDe(cible);
        bool fichier = false;
        rienDeNomme = false;
        if (reussi(proprietes.statut)) {
            const std::optional<LecteurPropfind::Entree> entree
                = LecteurPropfind(proprietes.corps).entreeDe(cible.path(QUrl::FullyDecoded));
            if (entree && entree->collection)
                throw ErreurDEnvoi::nomPrisParUnDossier(nouveauChemin);
            fichier = entree.has_value();
            rienDeNomme = !entree;
        } else if (proprietes.statut != 404) {
            throw erreurPourStatut(proprietes.statut, nouveauChemin);
        }
        RequeteURL envoi = requete("MOVE", urlDElement(chemin),
            {"Destination: " + cible.toEncoded(),
                fichier ? QByteArrayLiteral("Overwrite: T") : QByteArrayLiteral("Overwrite: F")});
        reponse = co_await transfererHTTP(std::move(envoi), operations);
        if (reussi(reponse.statut))
            co_return;
        if (reponse.statut != 412)
            break;
    }
    // Something is at the new name, which the server's replies never named.
    if (reponse.statut == 412 && rienDeNomme)
        throw reponseIllisible();
    throw erreurPourStatut(reponse.statut, chemin);
}

QCoro::Task<> WebDAV::supprimer(QString chemin)
{
    RequeteURL envoi = requete("DELETE", urlDElement(chemin), {});
    const ResultatDeTransfert reponse = co_await transfererHTTP(std::move(envoi), operations);
    if (!reussi(reponse.statut) && reponse.statut != 404)
        throw erreurPourStatut(reponse.statut, chemin);
}
