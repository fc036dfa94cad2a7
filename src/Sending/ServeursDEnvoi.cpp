// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/ServeursDEnvoi.h"

#include "Models/Erreurs/MessageDuTrousseau.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Sending/CoffreDuTrousseau.h"
#include "Sending/ErreurDEnvoi.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/IdentifiantEnMajuscules.h"

#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Keeps the server records in memory and user defaults, their secrets in the vault, and the set of
// identifiers whose secrets await confirmation under a key of its own. Edits from the form go
// through remplacer(), which calls the hook; records from the synchronisation go through
// appliquer() and retirer(), which do not, so a received change is not sent back. appliquer() may
// put a server on hold, and secretsPourSeConnecter() then refuses it until the user confirms.
// Public reads register with `registrar`, and changes after loading pass through its modifier() so
// that observers follow.
const QString cleDeLaListe = u"serveursDEnvoi"_s;
const QString cleDesConfirmations = u"serveursSecretsAConfirmer"_s;

// What decides where and how the secrets go, from the record `avant` held here to the record
// `apres` received: a change of any of these must not reuse them unseen. A fingerprint pinned
// where there was none raises the protection and needs nothing.
bool memeDestinataire(const ServeurDEnvoi& avant, const ServeurDEnvoi& apres)
{
    // Testing one side is enough: if the protocols differ, the result is already false whatever
    // the bucket and region say.
    const bool s3 = avant.protocole == ProtocoleDEnvoi::s3;
    // Only the bucket counts, not the folder in it: "photos/2024" changed to "photos/2025" gives
    // "photos" twice, hence the same recipient. value(0) yields an empty string for an empty path
    // instead of failing.
    const bool memeBucket = !s3 || memeTexte(avant.composantsDuChemin().value(0), apres.composantsDuChemin().value(0));
    // The effective regions are compared, so typing the region that was already being derived is
    // no change.
    const bool memeRegion = !s3 || memeTexte(avant.regionEffective(), apres.regionEffective());
    // Not symmetrical: a pinned fingerprint missing from `apres` counts as a change, so
    // appliquer() fills it in before calling.
    const bool memeEmpreinte
        = avant.empreinteDeLHote.isEmpty() || memeTexte(avant.empreinteDeLHote, apres.empreinteDeLHote);
    return memeTexte(avant.adresse, apres.adresse) && avant.port == apres.port
        && memeTexte(avant.utilisateur, apres.utilisateur) && avant.protocole == apres.protocole
        && avant.tls == apres.tls && memeEmpreinte && memeBucket && memeRegion;
}
} // namespace

QString EchecDuCoffre::message() const
{
    // A server with neither name nor address is called by its protocol, so the message never
    // quotes an empty name.
    const QString nom = serveur.nomAffiche().isEmpty() ? libelle(serveur.protocole) : serveur.nomAffiche();
    return formaterTraduit(
        u"Les secrets du serveur « %@ » n'ont pas été enregistrés : %@"_s, {nom, messagePourErreur(erreur)});
}

ServeursDEnvoi& ServeursDEnvoi::shared()
{
    static ServeursDEnvoi serveurs(UserDefaults::standard(), CoffreDuTrousseau::shared());
    return serveurs;
}

// Both references are kept, not copied: they must outlive this object.
ServeursDEnvoi::ServeursDEnvoi(UserDefaults& defaults, Coffre& coffre) : defaults(defaults), coffre_(coffre)
{
    charger();
}

void ServeursDEnvoi::charger()
{
    // Read before the list, because the returns below for an absent or unreadable list would
    // otherwise lose the pending confirmations. Texts that are no UUID come out null and are
    // skipped.
    if (const auto ids = defaults.stringList(cleDesConfirmations)) {
        for (const QString& texte : *ids) {
            const QUuid id = QUuid::fromString(texte);
            if (!id.isNull())
                aConfirmer.insert(id);
        }
    }
    const std::optional<QByteArray> donnees = defaults.data(cleDeLaListe);
    if (!donnees)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(*donnees);
    if (!document.isArray()) {
        JournalSysteme::erreur(u"Pictavo — la liste des serveurs enregistrée est illisible."_s);
        return;
    }
    for (const QJsonValue& element : document.array()) {
        if (auto serveur = serveurDepuisJson(element))
            liste_.append(*serveur);
        else
            illisibles.append(element);
    }
    if (!illisibles.isEmpty())
        JournalSysteme::avertissement(
            u"Pictavo — %1 serveur(s) enregistré(s) illisible(s), gardé(s) tel(s) quel(s)."_s.arg(illisibles.size()));
}

QList<ServeurDEnvoi> ServeursDEnvoi::liste() const
{
    // Registers the read, so that whoever is observing hears of the next change. Internal code
    // reads `liste_` directly and creates no such dependency.
    registrar.acces(proprieteListe);
    return liste_;
}

void ServeursDEnvoi::setListe(const QList<ServeurDEnvoi>& liste)
{
    // Equality holds up to canonical equivalence, so "é" may be stored as one code point or two in
    // equal lists. The new spelling is taken all the same, but observers are not told.
    if (liste == liste_) {
        liste_ = liste;
        return;
    }
    registrar.modifier(proprieteListe, [&] { liste_ = liste; });
}

std::optional<ServeurDEnvoi> ServeursDEnvoi::serveur(const QUuid& id) const
{
    registrar.acces(proprieteListe);
    const auto trouve
        = std::find_if(liste_.cbegin(), liste_.cend(), [&](const ServeurDEnvoi& s) { return s.id == id; });
    if (trouve == liste_.cend())
        return std::nullopt;
    return *trouve;
}

bool ServeursDEnvoi::secretManquant(const ServeurDEnvoi& serveur) const
{
    // When the vault returns nothing, empty secrets stand in, and a secret the protocol requires
    // is then reported missing.
    const SecretsDuServeur secrets = coffre_.lire(serveur.id).value_or(SecretsDuServeur{});
    switch (serveur.protocole) {
    case ProtocoleDEnvoi::sftp:
        return serveur.authentificationParCle ? secrets.clePrivee.isEmpty() : secrets.motDePasse.isEmpty();
    case ProtocoleDEnvoi::s3: return secrets.motDePasse.isEmpty();
    case ProtocoleDEnvoi::ftp:
    case ProtocoleDEnvoi::webdav:
        // A server without user is anonymous and needs no password.
        return !serveur.utilisateur.isEmpty() && secrets.motDePasse.isEmpty();
    }
    Q_UNREACHABLE();
    return true;
}

void ServeursDEnvoi::signaler(const ServeurDEnvoi& serveur) const
{
    // Without a hook set, changes are simply not reported.
    if (surChangement)
        surChangement(serveur.cleDeSynchronisation());
}

QList<EchecDuCoffre> ServeursDEnvoi::remplacer(
    const QList<ServeurDEnvoi>& nouvelle, const QHash<QUuid, SecretsDuServeur>& secrets)
{
    // The former list is needed to the end of the method, to find what was removed and what
    // differs.
    const QList<ServeurDEnvoi> ancienne = liste_;
    QSet<QUuid> gardes;
    for (const ServeurDEnvoi& serveur : nouvelle)
        gardes.insert(serveur.id);

    // Worked on as a copy and handed over once at the end, so observers hear of one change at
    // most, however many servers are touched.
    QSet<QUuid> confirmations = aConfirmer;
    for (const ServeurDEnvoi& serveur : ancienne) {
        if (gardes.contains(serveur.id))
            continue;
        coffre_.effacer(serveur.id);
        confirmations.remove(serveur.id);
        signaler(serveur);
    }

    QList<EchecDuCoffre> echecs;
    for (const ServeurDEnvoi& serveur : nouvelle) {
        if (const auto entree = secrets.constFind(serveur.id); entree != secrets.cend()) {
            // On failure the identifier stays in `confirmations`: secrets that were on hold remain
            // so, since the new ones did not replace them. The record itself is saved either way.
            if (auto erreur = coffre_.enregistrer(*entree, serveur.id, serveur.libelleDuTrousseau()))
                echecs.append({serveur, *erreur});
            else
                confirmations.remove(serveur.id); // the user saved them in the form
        }
        // Only the record is compared: new secrets alone, or a new position in the list, do not
        // call the hook.
        const auto avant = std::find_if(
            ancienne.cbegin(), ancienne.cend(), [&](const ServeurDEnvoi& s) { return s.id == serveur.id; });
        if (avant == ancienne.cend() || !(*avant == serveur))
            signaler(serveur);
    }

    // The order matters: sauvegarder() writes `liste_`, which must hold the new list by then.
    // setListe() itself saves nothing.
    setListe(nouvelle);
    sauvegarder();
    changerAConfirmer(confirmations);
    return echecs;
}

void ServeursDEnvoi::sauvegarder()
{
    if (liste_.isEmpty() && illisibles.isEmpty()) {
        defaults.remove(cleDeLaListe);
        return;
    }
    // Each record's members in their own order, which QJsonDocument would sort.
    QByteArrayList elements;
    for (const ServeurDEnvoi& serveur : liste_)
        elements.append(octetsJson(serveur));
    for (const QJsonValue& illisible : illisibles) {
        // QJsonDocument takes only an array or an object at its top level, so the value is wrapped
        // in an array and the two brackets cut off: `[{"a":1}]` has 9 bytes, and mid(1, 7) leaves
        // `{"a":1}`. These records are written after the readable ones.
        const QByteArray seul = QJsonDocument(QJsonArray{illisible}).toJson(QJsonDocument::Compact);
        elements.append(seul.mid(1, seul.size() - 2));
    }
    defaults.set(cleDeLaListe, QByteArray('[' + elements.join(',') + ']'));
}

void ServeursDEnvoi::appliquer(const ServeurDEnvoi& recu)
{
    const auto trouve
        = std::find_if(liste_.cbegin(), liste_.cend(), [&](const ServeurDEnvoi& s) { return s.id == recu.id; });
    if (trouve != liste_.cend() && *trouve == recu)
        return;
    ServeurDEnvoi serveur = recu;
    // A fingerprint is never removed from elsewhere: without one, any host key would be taken.
    if (trouve != liste_.cend() && serveur.empreinteDeLHote.isEmpty())
        serveur.empreinteDeLHote = trouve->empreinteDeLHote;
    // Compared after the held fingerprint was restored, so a record that merely lacks it is no
    // change of recipient. A port going from 22 to 2222 is one, and so is an unknown server whose
    // identifier already has secrets in the vault. Without local secrets nothing is put on hold
    // and the received fingerprint stays.
    const bool ailleurs = trouve == liste_.cend() || !memeDestinataire(*trouve, serveur);
    if (ailleurs && !coffre_.lire(serveur.id).value_or(SecretsDuServeur{}).estVide()) {
        QSet<QUuid> confirmations = aConfirmer;
        confirmations.insert(serveur.id);
        changerAConfirmer(confirmations);
        // The host key pinned elsewhere is not trusted either: the first connection checks it.
        serveur.empreinteDeLHote.clear();
    }
    // `trouve` points into `liste_`, so the change is made on a copy, at the same rank, and the
    // list is replaced only once the iterator is no longer needed.
    QList<ServeurDEnvoi> nouvelle = liste_;
    if (trouve != liste_.cend())
        nouvelle[std::distance(liste_.cbegin(), trouve)] = serveur;
    else
        nouvelle.append(serveur);
    registrar.modifier(proprieteListe, [&] { liste_ = nouvelle; });
    sauvegarder();
}

void ServeursDEnvoi::retirer(const QUuid& id)
{
    // Done before looking for the record, so that secrets left under an identifier no longer in
    // the list are erased too.
    coffre_.effacer(id);
    QSet<QUuid> confirmations = aConfirmer;
    confirmations.remove(id);
    changerAConfirmer(confirmations);
    QList<ServeurDEnvoi> nouvelle = liste_;
    if (nouvelle.removeIf([&](const ServeurDEnvoi& s) { return s.id == id; }) == 0)
        return;
    registrar.modifier(proprieteListe, [&] { liste_ = nouvelle; });
    sauvegarder();
}

void ServeursDEnvoi::memoriserEmpreinte(const QString& empreinte, const QUuid& id)
{
    // An unknown identifier is ignored: a server removed while its connection was under way is not
    // brought back.
    const auto trouve
        = std::find_if(liste_.cbegin(), liste_.cend(), [&](const ServeurDEnvoi& s) { return s.id == id; });
    if (trouve == liste_.cend() || trouve->empreinteDeLHote == empreinte)
        return;
    // A rank rather than the iterator, because writing through `liste_[rang]` may detach the
    // shared list and leave the iterator on the old data.
    const qsizetype rang = std::distance(liste_.cbegin(), trouve);
    registrar.modifier(proprieteListe, [&] { liste_[rang].empreinteDeLHote = empreinte; });
    sauvegarder();
    signaler(liste_[rang]);
}

void ServeursDEnvoi::toutEffacer()
{
    coffre_.toutEffacer();
    setListe({});
    // Emptied as well, or the next sauvegarder() would write the unreadable records back.
    illisibles = QJsonArray();
    changerAConfirmer({});
    defaults.remove(cleDeLaListe);
}

bool ServeursDEnvoi::secretsAConfirmer(const QUuid& id) const
{
    registrar.acces(proprieteSecretsAConfirmer);
    return aConfirmer.contains(id);
}

void ServeursDEnvoi::confirmerLesSecrets(const QUuid& id)
{
    QSet<QUuid> confirmations = aConfirmer;
    confirmations.remove(id);
    changerAConfirmer(confirmations);
}

// Past loading, `aConfirmer` is modified only here, which keeps memory, observers and user
// defaults in step. Callers pass an altered copy; altering the member first would make the
// comparison below find no change and skip the save.
void ServeursDEnvoi::changerAConfirmer(const QSet<QUuid>& ids)
{
    if (ids == aConfirmer)
        return;
    registrar.modifier(proprieteSecretsAConfirmer, [&] { aConfirmer = ids; });
    QStringList textes;
    for (const QUuid& id : aConfirmer)
        textes.append(identifiantEnMajuscules(id));
    // A QSet has no fixed order; sorting makes equal sets give the same stored value.
    textes.sort();
    if (textes.isEmpty())
        defaults.remove(cleDesConfirmations);
    else
        defaults.set(cleDesConfirmations, textes);
}

SecretsDuServeur ServeursDEnvoi::secretsPourSeConnecter(const ServeurDEnvoi& serveur) const
{
    // Checked before the vault is read, so secrets on hold do not leave it by this path.
    if (secretsAConfirmer(serveur.id))
        throw ErreurDEnvoi::autre(traduire(
            u"L'adresse, le port, l'utilisateur ou le protocole de ce serveur a changé sur un autre appareil. "
            u"Ouvrez la fiche du serveur et enregistrez-la pour confirmer l'envoi de vos secrets à ce serveur."_s));
    return coffre_.lire(serveur.id).value_or(SecretsDuServeur{});
}
