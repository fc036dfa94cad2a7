// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/WebDAV.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CheminsDistants.h"
#include "Sending/MiseDeCote.h"
#include "Sending/Protocols/LecteurPropfind.h"
#include "Sending/Protocols/TransfertHTTP.h"

#include <QFileInfo>

#include <atomic>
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

WebDAV::WebDAV(ServeurDEnvoi serveur_, SecretsDuServeur secrets_, DelaisHTTP delais_)
    : serveur(std::move(serveur_)), secrets(std::move(secrets_)), base_(baseDe(serveur)), delais(delais_)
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
    case 504: return ErreurDEnvoi::serveurIndisponible(statut);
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
    r.limites = delais.pourUnTransfert();
    return r;
}

RequeteURL WebDAV::petiteRequete(
    const QByteArray& methode, const QUrl& url, const QList<QByteArray>& entetes, const QByteArray& corps) const
{
    RequeteURL r = requete(methode, url, entetes, corps);
    r.limites = delais.pourUnePetiteReponse();
    return r;
}

QCoro::Task<ResultatDeTransfert> WebDAV::proprietesDe(QUrl url)
{
    RequeteURL propfind = petiteRequete("PROPFIND", url, {"Depth: 0"}, corpsPropfind);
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
    RequeteURL envoi = petiteRequete("PROPFIND", urlDeDossier(serveur.cheminDistant), {"Depth: 0"});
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
    RequeteURL envoi = petiteRequete("HEAD", url, {});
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
    const auto envoyes = std::make_shared<std::atomic<qint64>>(0);
    envoi.progression = [envoyes, progression = std::move(progression)](qint64 octets) {
        envoyes->store(octets);
        if (progression)
            progression(octets);
    };
    const qint64 taille = QFileInfo(fichierLocal).size();
    ResultatDeTransfert reponse;
    std::exception_ptr sansReponse;
    try {
        reponse = co_await transfererHTTP(std::move(envoi), operations);
    } catch (const ErreurDEnvoi& erreur) {
        if (erreur != ErreurDEnvoi::sansReponse() || taille <= 0 || envoyes->load() < taille)
            throw;
        sansReponse = std::current_exception();
    }
    if (sansReponse) {
        // The whole file went and no answer came: what the server has is looked at before the file
        // is sent again. A server that does not answer that either has stopped answering.
        std::optional<qint64> arrivee;
        try {
            auto mesure = tailleDistante(cheminDistant);
            arrivee = co_await std::move(mesure);
        } catch (const ErreurDEnvoi& erreur) {
            if (erreur == ErreurDEnvoi::sansReponse())
                throw ErreurDEnvoi::toujoursSansReponse();
            throw;
        }
        if (arrivee == taille)
            co_return;
        std::rethrow_exception(sansReponse);
    }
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

QCoro::Task<WebDAV::Regard> WebDAV::regarder(QString chemin)
{
    const QUrl url = urlDElement(chemin);
    const ResultatDeTransfert proprietes = co_await proprietesDe(url);
    Regard regard;
    if (proprietes.statut == 404)
        co_return regard;
    if (!reussi(proprietes.statut))
        throw erreurPourStatut(proprietes.statut, chemin);
    const std::optional<LecteurPropfind::Entree> entree
        = LecteurPropfind(proprietes.corps).entreeDe(url.path(QUrl::FullyDecoded));
    regard.dossier = entree && entree->collection;
    regard.fichier = entree && !entree->collection;
    regard.rienDeNomme = !entree;
    co_return regard;
}

QCoro::Task<ResultatDeTransfert> WebDAV::deplacer(QString chemin, QString nouveauChemin)
{
    // A MOVE allowed to overwrite would replace a folder with all it holds, and Apache's removes
    // the file there before it renames, which loses it when the rename then fails.
    const QUrl cible = urlDElement(nouveauChemin);
    RequeteURL envoi = requete("MOVE", urlDElement(chemin), {"Destination: " + cible.toEncoded(), "Overwrite: F"});
    co_return co_await transfererHTTP(std::move(envoi), operations);
}

QCoro::Task<bool> WebDAV::deplacementFait(QString chemin, QString nouveauChemin)
{
    auto mesure = tailleDistante(chemin);
    const std::optional<qint64> restant = co_await std::move(mesure);
    auto autreMesure = tailleDistante(nouveauChemin);
    const std::optional<qint64> arrive = co_await std::move(autreMesure);
    if (!arrive)
        co_return false;
    if (!restant)
        co_return true;
    if (*restant != *arrive)
        co_return false;
    auto suppression = supprimer(chemin);
    co_await std::move(suppression);
    co_return true;
}

QCoro::Task<> WebDAV::reprendreLaMiseDeCote(QString nouveauChemin)
{
    const QString misDeCote = cheminMisDeCote(nouveauChemin);
    auto regardDeCote = regarder(misDeCote);
    const Regard deCote = co_await std::move(regardDeCote);
    if (!deCote.fichier)
        co_return;
    auto regardDuNom = regarder(nouveauChemin);
    const Regard duNom = co_await std::move(regardDuNom);
    // A folder that took the name meanwhile is no reason to remove the older file: it waits.
    if (duNom.dossier)
        co_return;
    switch (repriseDeLaMiseDeCote(true, duNom.fichier)) {
    case RepriseDeLaMiseDeCote::rien: break;
    case RepriseDeLaMiseDeCote::remettre: {
        const ResultatDeTransfert retour = co_await deplacer(misDeCote, nouveauChemin);
        if (!reussi(retour.statut) && retour.statut != 412)
            throw erreurPourStatut(retour.statut, nouveauChemin);
        break;
    }
    case RepriseDeLaMiseDeCote::retirer: {
        // A refusal leaves it there: the replace that follows then refuses to set the file of the
        // name aside, which stays as it is.
        co_await effacer(misDeCote);
        break;
    }
    }
}

QCoro::Task<> WebDAV::retirerLeMisDeCote(QString misDeCote)
{
    // Removed last; a refusal or a cut leaves it for the next send of the name to remove.
    try {
        co_await effacer(misDeCote);
    } catch (const ErreurDEnvoi&) {
    }
}

QCoro::Task<> WebDAV::remplacer(QString chemin, QString nouveauChemin)
{
    const QString misDeCote = cheminMisDeCote(nouveauChemin);
    const ResultatDeTransfert deCote = co_await deplacer(nouveauChemin, misDeCote);
    if (!reussi(deCote.statut)) {
        // The older file is where it was.
        const ErreurDEnvoi erreur = erreurPourStatut(deCote.statut, nouveauChemin);
        if (erreur.cas() != ErreurDEnvoi::Cas::autre && erreur.cas() != ErreurDEnvoi::Cas::accesRefuse)
            throw erreur;
        throw ErreurDEnvoi::remplacementRefuse(nouveauChemin, {});
    }
    // The older file is aside and the name free: the new one takes it.
    std::exception_ptr coupure;
    std::optional<ErreurDEnvoi> echec;
    try {
        const ResultatDeTransfert place = co_await deplacer(chemin, nouveauChemin);
        if (reussi(place.statut)) {
            auto verification = deplacementFait(chemin, nouveauChemin);
            if (co_await std::move(verification)) {
                auto retrait = retirerLeMisDeCote(misDeCote);
                co_await std::move(retrait);
                co_return;
            }
            echec = ErreurDEnvoi::renommageSansEffet(nouveauChemin);
        } else {
            const ErreurDEnvoi erreur = erreurPourStatut(place.statut, chemin);
            echec = erreur.cas() == ErreurDEnvoi::Cas::autre || erreur.cas() == ErreurDEnvoi::Cas::accesRefuse
                ? ErreurDEnvoi::remplacementRefuse(nouveauChemin, {})
                : erreur;
        }
    } catch (...) {
        coupure = std::current_exception();
    }
    // The new one may not have the name: the older file gets it back, even after a stop. A file
    // found there is the new one when the MOVE was done and its answer lost: the older one goes.
    constexpr int essaisDuRetour = 3;
    for (int essai = 0; essai < essaisDuRetour; ++essai) {
        long statut = 0;
        try {
            const ResultatDeTransfert retour = co_await deplacer(misDeCote, nouveauChemin);
            statut = retour.statut;
        } catch (const ErreurDEnvoi&) {
        }
        if (reussi(statut))
            break;
        if (statut == 412) {
            auto verification = deplacementFait(chemin, nouveauChemin);
            if (co_await std::move(verification)) {
                auto retrait = retirerLeMisDeCote(misDeCote);
                co_await std::move(retrait);
                co_return;
            }
            break;
        }
    }
    // Whatever the older file's fate, the new one stays whole under its provisional name. One
    // left aside gets its name back at the next send of this name.
    if (coupure)
        std::rethrow_exception(coupure);
    throw *echec;
}

QCoro::Task<> WebDAV::renommer(QString chemin, QString nouveauChemin)
{
    // The new name's kind is looked at first: a folder is never replaced, a file is set aside, and
    // a free name is taken only if it is still free when the MOVE arrives (412 otherwise, and the
    // kind is looked at again). A successful reply that names nothing there (a page of HTML, an
    // empty body) counts as a free name, which the MOVE takes only if nothing is there.
    auto reprise = reprendreLaMiseDeCote(nouveauChemin);
    co_await std::move(reprise);
    constexpr int essais = 2;
    ResultatDeTransfert reponse;
    bool rienDeNomme = false;
    for (int essai = 0; essai < essais; ++essai) {
        auto regard = regarder(nouveauChemin);
        const Regard cible = co_await std::move(regard);
        if (cible.dossier)
            throw ErreurDEnvoi::nomPrisParUnDossier(nouveauChemin);
        if (cible.fichier) {
            auto remplacement = remplacer(chemin, nouveauChemin);
            co_await std::move(remplacement);
            co_return;
        }
        rienDeNomme = cible.rienDeNomme;
        reponse = co_await deplacer(chemin, nouveauChemin);
        if (reussi(reponse.statut)) {
            auto verification = deplacementFait(chemin, nouveauChemin);
            if (co_await std::move(verification))
                co_return;
            throw ErreurDEnvoi::renommageSansEffet(nouveauChemin);
        }
        if (reponse.statut != 412)
            break;
    }
    // Something is at the new name, which the server's replies never named.
    if (reponse.statut == 412 && rienDeNomme)
        throw reponseIllisible();
    throw erreurPourStatut(reponse.statut, chemin);
}

QCoro::Task<ResultatDeTransfert> WebDAV::effacer(QString chemin)
{
    // A DELETE of a folder removes all it holds; one of depth 0 is refused for a folder.
    RequeteURL envoi = requete("DELETE", urlDElement(chemin), {"Depth: 0"});
    co_return co_await transfererHTTP(std::move(envoi), operations);
}

QCoro::Task<> WebDAV::supprimer(QString chemin)
{
    const ResultatDeTransfert reponse = co_await effacer(chemin);
    if (!reussi(reponse.statut) && reponse.statut != 404)
        throw erreurPourStatut(reponse.statut, chemin);
}
