// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/ErreurDEnvoi.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

// Builds transfer errors and turns them into the sentence shown to the user. The factories store
// either a bare payload, from which phrase() composes the text on request, or a finished sentence,
// kept under the case autre or marked by phraseEntiere_. avecCopieRestante() and remplacer() work
// on a copy and leave the error they are called on unchanged. message() starts from phrase() and,
// when an uploaded copy stays on the server, either adds a second sentence or rewords the refused
// replace.
ErreurDEnvoi ErreurDEnvoi::tailleDifferente(qint64 attendue, qint64 distante)
{
    ErreurDEnvoi erreur(Cas::tailleDifferente, {});
    erreur.attendue_ = attendue;
    erreur.distante_ = distante;
    return erreur;
}

ErreurDEnvoi ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi protocole)
{
    ErreurDEnvoi erreur(Cas::protocoleIndisponible, {});
    // Only the enum value is kept; phrase() looks up the label when the message is asked for.
    erreur.protocole_ = protocole;
    return erreur;
}

namespace {
QString nomDansLeChemin(const QString& chemin)
{
    // With "/photos/a.jpg" the last slash is at 6 + 1 = 7, so mid(8) gives "a.jpg". Without a
    // slash, lastIndexOf gives -1 and mid(0) keeps the whole string; a path ending in a slash
    // gives an empty name.
    return chemin.mid(chemin.lastIndexOf(u'/') + 1);
}
} // namespace

ErreurDEnvoi ErreurDEnvoi::nomPrisParUnDossier(const QString& chemin)
{
    // The sentence is finished here and stored as the payload of autre, so phrase() later returns
    // it as it is. The file goes by its short name, the folder by its full path.
    return autre(formaterTraduit(
        u"« %@ » n'est pas envoyée : sur le serveur, ce nom est celui du dossier « %@ », qu'un envoi ne remplace pas."_s,
        {nomDansLeChemin(chemin), chemin}));
}

ErreurDEnvoi ErreurDEnvoi::nomProvisoirePrisParUnDossier(const QString& chemin, const QString& provisoire)
{
    return autre(formaterTraduit(u"« %@ » n'est pas envoyée : sur le serveur, son nom provisoire caché est celui du "
                                 u"dossier « %@ », qu'un envoi ne remplace pas."_s,
        {nomDansLeChemin(chemin), provisoire}));
}

ErreurDEnvoi ErreurDEnvoi::sousUnNomProvisoire(const QString& chemin, const QString& provisoire)
{
    return autre(formaterTraduit(u"« %@ » est sur le serveur, mais sous le nom provisoire caché « %@ » : le serveur a "
                                 u"refusé de lui donner son nom."_s,
        {nomDansLeChemin(chemin), nomDansLeChemin(provisoire)}));
}

ErreurDEnvoi ErreurDEnvoi::remplacementRefuse(const QString& chemin, const QString& raison)
{
    // The sentence built here says that the copy was removed. It holds only as long as
    // avecCopieRestante() is not applied to the error.
    ErreurDEnvoi erreur = autre(raison.isEmpty()
            ? formaterTraduit(u"« %@ » n'est pas remplacée : le serveur a refusé de remplacer le fichier de ce "
                              u"nom, qui reste tel qu'il était ; la copie envoyée est retirée."_s,
                {nomDansLeChemin(chemin)})
            : formaterTraduit(u"« %@ » n'est pas remplacée : le serveur a refusé de remplacer le fichier de ce nom "
                              u"(%@), qui reste tel qu'il était ; la copie envoyée est retirée."_s,
                {nomDansLeChemin(chemin), raison}));
    // The path and reason are kept apart from the sentence, because message() needs them to
    // compose another one if the copy turns out to remain.
    erreur.remplacement_ = Remplacement{chemin, raison};
    return erreur;
}

ErreurDEnvoi ErreurDEnvoi::sansReponse()
{
    ErreurDEnvoi erreur(Cas::reseau, traduire(u"Le serveur a cessé de répondre."_s));
    // Without this flag, phrase() would treat the text as a detail of Cas::reseau and put "La
    // connexion a été perdue :" in front of it.
    erreur.phraseEntiere_ = true;
    return erreur;
}

ErreurDEnvoi ErreurDEnvoi::toujoursSansReponse()
{
    // No flag is needed here, since phrase() returns the text of autre untouched. The user reads
    // the same words as for sansReponse(), but the two errors compare unequal and callers see
    // another case.
    return autre(traduire(u"Le serveur a cessé de répondre."_s));
}

ErreurDEnvoi ErreurDEnvoi::serveurIndisponible(long statut)
{
    ErreurDEnvoi erreur(Cas::reseau,
        formaterTraduit(u"Le serveur est indisponible ou surchargé pour le moment (réponse %d)."_s, {int(statut)}));
    erreur.phraseEntiere_ = true;
    return erreur;
}

ErreurDEnvoi ErreurDEnvoi::renommageSansEffet(const QString& chemin)
{
    return autre(formaterTraduit(u"« %@ » n'est pas envoyée : le serveur a répondu qu'il lui avait donné son nom, mais "
                                 u"ne l'a pas fait."_s,
        {nomDansLeChemin(chemin)}));
}

ErreurDEnvoi ErreurDEnvoi::avecCopieRestante(const QString& provisoire) const
{
    ErreurDEnvoi erreur = *this;
    // The sentence in texte_ is not touched; message() takes the remaining copy into account. An
    // empty path counts as no remaining copy.
    erreur.copieRestante_ = provisoire;
    return erreur;
}

namespace {
// The sentence of a refused replace whose copy could not be removed.
QString remplacementRefuseSansRetrait(const QString& chemin, const QString& raison, const QString& provisoire)
{
    // An empty reason gets a text of its own, so that no empty parentheses are shown.
    if (raison.isEmpty())
        return formaterTraduit(u"« %@ » n'est pas remplacée : le serveur a refusé de remplacer le fichier de ce nom, "
                               u"qui reste tel qu'il était ; la copie envoyée n'a pas pu être retirée et reste sur "
                               u"le serveur sous le nom caché « %@ »."_s,
            {nomDansLeChemin(chemin), nomDansLeChemin(provisoire)});
    return formaterTraduit(u"« %@ » n'est pas remplacée : le serveur a refusé de remplacer le fichier de ce nom (%@), "
                           u"qui reste tel qu'il était ; la copie envoyée n'a pas pu être retirée et reste sur le "
                           u"serveur sous le nom caché « %@ »."_s,
        {nomDansLeChemin(chemin), raison, nomDansLeChemin(provisoire)});
}
} // namespace

ErreurDEnvoi ErreurDEnvoi::remplacer(const QString& ancien, const QString& nouveau) const
{
    ErreurDEnvoi erreur = *this;
    // QString::replace() with an empty search string would insert the new text around every
    // character, so an empty `ancien` changes nothing.
    if (!ancien.isEmpty()) {
        erreur.texte_.replace(ancien, nouveau);
        erreur.copieRestante_.replace(ancien, nouveau);
        // The stored parts must follow the same replacement as texte_, otherwise message() would
        // name the old path when it recomposes a refused replace.
        if (erreur.remplacement_) {
            erreur.remplacement_->chemin.replace(ancien, nouveau);
            erreur.remplacement_->raison.replace(ancien, nouveau);
        }
    }
    return erreur;
}

namespace {
// The first text for an empty payload, the second filled with the payload otherwise.
QString selonLeDetail(const QString& detail, const QString& sansDetail, const QString& avecDetail)
{
    return detail.isEmpty() ? traduire(sansDetail) : formaterTraduit(avecDetail, {detail});
}
} // namespace

QString ErreurDEnvoi::message() const
{
    if (copieRestante_.isEmpty())
        return phrase();
    // This comes before the general ending because the stored sentence of a refused replace claims
    // that the copy was removed; adding that it remains would contradict it.
    if (remplacement_)
        return remplacementRefuseSansRetrait(remplacement_->chemin, remplacement_->raison, copieRestante_);
    return phrase() + u' '
        + formaterTraduit(
            u"La copie envoyée reste sur le serveur sous le nom caché « %@ »."_s, {nomDansLeChemin(copieRestante_)});
}

QString ErreurDEnvoi::phrase() const
{
    // Tested before the case, since a flagged error keeps Cas::reseau for the callers while its
    // text is already complete.
    if (phraseEntiere_)
        return texte_;
    switch (cas_) {
    case Cas::hoteInconnu:
        return formaterTraduit(u"La clé de ce serveur a changé depuis la dernière connexion (%@). Si le changement "
                               u"est voulu, oubliez l'empreinte dans la fiche du serveur."_s,
            {texte_});
    case Cas::dossierIntrouvable: return formaterTraduit(u"Le dossier distant « %@ » est introuvable."_s, {texte_});
    case Cas::accesRefuse:
        return selonLeDetail(texte_, u"Le serveur refuse l'accès à ce dossier."_s, u"Le serveur refuse l'accès : %@"_s);
    case Cas::reseau:
        return selonLeDetail(texte_, u"La connexion a été perdue."_s, u"La connexion a été perdue : %@"_s);
    case Cas::tailleDifferente: {
        QString distante = tailleEnOctets(distante_);
        QString attendue = tailleEnOctets(attendue_);
        // Sizes that round to the same figure are told apart by their exact bytes.
        if (distante == attendue) {
            // Both are rewritten together so that the two figures stay in the same unit and can be
            // compared.
            distante = formaterTraduit(u"%@ octets"_s, {nombreFormate(distante_)});
            attendue = formaterTraduit(u"%@ octets"_s, {nombreFormate(attendue_)});
        }
        // The arrived size comes first: with 2000 bytes expected and 0 found, the sentence gives 0
        // in place of 2000.
        return formaterTraduit(u"Le fichier arrivé n'a pas la bonne taille (%@ au lieu de %@)."_s, {distante, attendue});
    }
    case Cas::cleIllisible:
        return selonLeDetail(texte_, u"La clé SSH ne se lit pas. Vérifiez le fichier et sa phrase secrète."_s,
            u"La clé SSH ne se lit pas : %@"_s);
    case Cas::protocoleIndisponible:
        return formaterTraduit(u"Le protocole %@ n'est pas disponible dans cette version."_s, {libelle(protocole_)});
    case Cas::autre: return texte_;
    case Cas::injoignable:
        return traduire(u"Le serveur est injoignable. Vérifiez l'adresse, le port et votre connexion."_s);
    case Cas::identifiantsRefuses:
        return traduire(u"Le serveur refuse les identifiants. Vérifiez le nom d'utilisateur et le mot de passe dans "
                        u"la fiche du serveur."_s);
    case Cas::certificatRefuse:
        return traduire(u"Le certificat du serveur n'est pas reconnu par votre ordinateur : la connexion chiffrée "
                        u"est refusée."_s);
    case Cas::espaceInsuffisant: return traduire(u"Le serveur n'a plus de place."_s);
    case Cas::annule: return traduire(u"Envoi arrêté."_s);
    }
    // The switch has no default, so a compiler can warn about an enumerator left out. A new Cas
    // needs its own branch: reaching this point is undefined behaviour.
    Q_UNREACHABLE();
    return {};
}
