// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/EditeurDeBrouillons.h"

#include "Sending/ServeursDEnvoi.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

// Keeps editable copies of the saved servers and their secrets, and writes them back in one save.
// Beside the drafts sits a second copy of the secrets as read: comparing with it tells which
// secrets changed, and an identifier absent from it marks a draft with nothing known to be stored.
// The selection is held by identifier and turned into an index on demand, so it survives
// insertions and removals. Changes of selection by the user, by an addition or by a removal go
// through choisir(), which also drops the test state. A save validates all drafts first, then
// rebuilds the reference copy.
void EditeurDeBrouillons::charger(ServeursDEnvoi& serveurs)
{
    brouillons_.clear();
    secretsLus.clear();
    for (const ServeurDEnvoi& s : serveurs.liste()) {
        // Secrets that cannot be read become empty in both the draft and the reference, so they
        // compare equal and a save passes nothing for this server until the user types something.
        const SecretsDuServeur secrets = serveurs.coffre().lire(s.id).value_or(SecretsDuServeur{});
        brouillons_.append({s, secrets});
        secretsLus.insert(s.id, secrets);
    }
    selection_.reset();
}

std::optional<qsizetype> EditeurDeBrouillons::indexDeLaSelection() const
{
    if (!selection_)
        return std::nullopt;
    for (qsizetype i = 0; i < brouillons_.size(); ++i)
        if (brouillons_[i].id() == *selection_)
            return i;
    return std::nullopt;
}

const BrouillonDeServeur* EditeurDeBrouillons::brouillonChoisi() const
{
    const auto i = indexDeLaSelection();
    // The pointer leads into the list itself: use it before anything adds, removes or replaces
    // drafts.
    return i ? &brouillons_[*i] : nullptr;
}

bool EditeurDeBrouillons::choisir(const std::optional<QUuid>& id)
{
    // Choosing the selected draft again must leave here, or its test result would be lost.
    if (id == selection_)
        return false;
    selection_ = id;
    arreterLeTest();
    return true;
}

bool EditeurDeBrouillons::ajouter()
{
    ServeurDEnvoi s;
    s.id = QUuid::createUuid();
    s.protocole = ProtocoleDEnvoi::sftp;
    s.port = 22;
    s.modePassif = true;
    s.tls = false;
    s.authentificationParCle = false;
    s.creeLe = QDateTime::currentDateTimeUtc();
    // The new identifier is not put in secretsLus: that is how the other methods tell an added
    // server from a loaded one.
    brouillons_.append({s, {}});
    probleme_.reset();
    return choisir(s.id);
}

bool EditeurDeBrouillons::supprimer()
{
    const auto i = indexDeLaSelection();
    if (!i)
        return false;
    brouillons_.removeAt(*i);
    std::optional<QUuid> suivante;
    // After the removal the same index names the draft that followed. With A, B, C: removing B
    // (index 1) selects C, removing C (index 2) selects B, and removing a sole draft selects none.
    if (*i < brouillons_.size())
        suivante = brouillons_[*i].id();
    else if (!brouillons_.isEmpty())
        suivante = brouillons_.last().id();
    probleme_.reset();
    return choisir(suivante);
}

void EditeurDeBrouillons::modifier(const BrouillonDeServeur& brouillon)
{
    for (BrouillonDeServeur& b : brouillons_)
        if (b.id() == brouillon.id()) {
            b = brouillon;
            return;
        }
}

void EditeurDeBrouillons::arreterLeTest()
{
    test_.reset();
    testEnCours_ = false;
}

std::optional<BrouillonDeServeur> EditeurDeBrouillons::commencerLeTest()
{
    const BrouillonDeServeur* choisi = brouillonChoisi();
    if (choisi == nullptr)
        return std::nullopt;
    if (auto message = messageDeValidation(choisi->serveur)) {
        probleme_ = std::move(message);
        return std::nullopt;
    }
    probleme_.reset();
    test_.reset();
    testEnCours_ = true;
    return *choisi;
}

// The result is kept only while its draft is still selected, so a late answer never appears under
// another server.
void EditeurDeBrouillons::recevoirLeTest(const QUuid& id, const TestDeConnexion::Bilan& bilan)
{
    // A host key is recorded only once the user accepts it as shown (accepterLEmpreinte).
    if (selection_ == id)
        test_ = bilan;
    testEnCours_ = false;
}

bool EditeurDeBrouillons::accepterLEmpreinte()
{
    const auto i = indexDeLaSelection();
    if (!i || !test_ || !test_->empreinteAAccepter || !test_->empreinte || test_->erreur)
        return false;
    BrouillonDeServeur& b = brouillons_[*i];
    // A recorded key is never replaced here; it has to be emptied first.
    if (!b.serveur.empreinteDeLHote.isEmpty())
        return false;
    b.serveur.empreinteDeLHote = *test_->empreinte;
    test_.reset();
    return true;
}

bool EditeurDeBrouillons::secretManquant(const BrouillonDeServeur& b) const
{
    if (!b.secrets.estVide() || !secretsLus.contains(b.id()))
        return false;
    switch (b.serveur.protocole) {
    case ProtocoleDEnvoi::sftp:
    case ProtocoleDEnvoi::s3: return true;
    case ProtocoleDEnvoi::ftp:
    // These two can be used without an account, so a password is missing only when a user name is
    // given.
    case ProtocoleDEnvoi::webdav: return !b.serveur.utilisateur.isEmpty();
    }
    return false;
}

QHash<QUuid, SecretsDuServeur> EditeurDeBrouillons::secretsAEnregistrer() const
{
    QHash<QUuid, SecretsDuServeur> secrets;
    for (const BrouillonDeServeur& b : brouillons_) {
        const auto lus = secretsLus.constFind(b.id());
        // Without a reference, only non-empty secrets count as a change. With one, any difference
        // does, so a password emptied by the user is passed on as empty secrets.
        const bool change = lus == secretsLus.constEnd() ? !b.secrets.estVide() : *lus != b.secrets;
        if (change)
            secrets.insert(b.id(), b.secrets);
    }
    return secrets;
}

EditeurDeBrouillons::Issue EditeurDeBrouillons::enregistrer(ServeursDEnvoi& serveurs)
{
    for (const BrouillonDeServeur& b : std::as_const(brouillons_)) {
        if (auto message = messageDeValidation(b.serveur)) {
            choisir(b.id());
            probleme_ = std::move(message);
            return Issue::incomplet;
        }
    }
    QList<ServeurDEnvoi> liste;
    for (const BrouillonDeServeur& b : std::as_const(brouillons_))
        liste.append(b.serveur);
    // Must run before secretsLus is rebuilt below: afterwards each draft would equal its reference
    // and nothing would look changed.
    const QHash<QUuid, SecretsDuServeur> secrets = secretsAEnregistrer();
    const QList<EchecDuCoffre> echecs = serveurs.remplacer(liste, secrets);

    // What the vault now holds is the new reference; a refused entry keeps its previous one.
    secretsLus.clear();
    for (const BrouillonDeServeur& b : std::as_const(brouillons_))
        secretsLus.insert(b.id(), b.secrets);
    if (echecs.isEmpty())
        return Issue::enregistre;
    QStringList messages;
    for (const EchecDuCoffre& echec : echecs) {
        messages.append(echec.message());
        // Still to save: the next save passes these secrets again.
        secretsLus.remove(echec.serveur.id);
    }
    probleme_ = messages.join(u"\n"_s);
    return Issue::refuse;
}
