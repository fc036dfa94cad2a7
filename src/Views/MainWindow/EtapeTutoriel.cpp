// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/EtapeTutoriel.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the tutorial's wording as two constant tables and answers questions about a step from
// them. One table has a title and an explanation for each step and is indexed by the step's raw
// value; the other has the points shown beside window previews, each row tagged with its step and
// found by a scan. The tables keep the French source text, which passes through `traduire` at each
// call, so no translated string is kept here. Two switches sort the steps: those with a window
// preview, and those that point at the bar. Nothing here changes after compilation, so the
// functions can be called in any order.
struct FicheDEtape {
    // Null-terminated UTF-16, as `depuis` needs; a literal satisfies this and lives as long as the
    // program.
    const char16_t* titre;
    // Long sentences are adjacent literals that the compiler joins as they stand, so each piece
    // but the last carries its own trailing space.
    const char16_t* texte;
};

// In step order.
constexpr FicheDEtape fiches[Tutoriel::nombreDEtapes] = {
    {u"Où sont vos photos",
        u"Votre bibliothèque, rangée par avancement, par points à vérifier, par tags et par dossier importé. Un "
        u"clic sur une ligne n'affiche que ces photos."},
    {u"La grille",
        u"Vos photos. Clic pour sélectionner, Ctrl-clic pour ajouter, Maj-clic pour une plage. Espace ouvre en "
        u"grand ; le clic droit renomme, range dans un tag ou retire. Le curseur du bas règle la taille."},
    {u"Le panneau de droite",
        u"Tout ce que porte la photo sélectionnée : titre, légende, mots-clés, classement, lieu, droits. Ce que "
        u"vous tapez s'enregistre en quittant le champ ; Ctrl+Z le défait. À plusieurs photos, un champ "
        u"s'applique à toutes."},
    {u"Importer",
        u"Vos fichiers ne sont jamais copiés : Pictavo retient où ils sont. Déposez un dossier dans la fenêtre, "
        u"ou Ctrl+O. Chaque dossier fait une ligne dans la colonne de gauche."},
    {u"Laisser le modèle décrire",
        u"Le modèle décrit chaque photo — titre, légende, mots-clés, catégories, lieu — dans la langue choisie. "
        u"Un crédit par photo. Raccourci : Ctrl+Maj+A."},
    {u"La fenêtre d'analyse",
        u"Elle part des photos sélectionnées, ou de toute la rubrique. Fermée, une barre au-dessus de la grille "
        u"suit l'avancement."},
    {u"Traduire",
        u"Titres, légendes et mots-clés traduits vers une autre langue, un crédit par photo ; seuls les champs "
        u"vides de cette langue sont demandés. Raccourci : Ctrl+Maj+T."},
    {u"La fenêtre de traduction", u"La langue proposée est celle qui manque le plus à vos photos."},
    {u"Exporter les métadonnées",
        u"Écrit tous les champs dans vos fichiers — dans les originaux, dans des copies, ou vers un serveur. "
        u"Raccourci : Ctrl+Maj+E."},
    {u"La fenêtre d'export",
        u"Trois destinations, une à la fois : les originaux, des copies dans un dossier, ou un serveur."},
    {u"Faire le ménage",
        u"Retire les photos sélectionnées de la bibliothèque, comme les touches Suppr et Retour arrière : les "
        u"fichiers restent sur le disque."},
    {u"Retrouver une photo",
        u"Ctrl+F y conduit. Elle cherche dans tous les champs, ou dans un seul : le menu de la loupe choisit où."},
    {u"Trier la grille",
        u"Range la grille par date d'import, date de prise de vue, nom, avancement ou format. Déplacez des "
        u"photos à la main, et l'ordre devient « Personnalisé »."},
    {u"Supprimer des photos",
        u"Met les fichiers des photos sélectionnées à la Corbeille, famille comprise, et les retire de la "
        u"bibliothèque. Rien n'est effacé : Ctrl+Z les remet."},
    {u"Les réglages",
        u"Votre compte et vos crédits, l'analyse, les catégories, le filtre de caractères, la langue et le "
        u"thème. Raccourci : Ctrl+,."},
    {u"Réglages — Compte", u"Connexion par un code reçu par courriel, avec Google ou avec Apple ; aucun mot de passe."},
    {u"Réglages — Analyse", u"Ce que le modèle produit, et ce que vos photos portent par défaut."},
    {u"Réglages — Catégories", u"Les catégories sont celles de l'IPTC, la liste des banques d'images."},
    {u"Réglages — Caractères",
        u"Des règles appliquées aux métadonnées à l'écriture — jamais aux noms de fichiers ni à votre "
        u"bibliothèque."},
    {u"Réglages — Interface", u"La langue de l'interface, le thème, et les mises à jour."},
    {u"Et si ça coince",
        u"Ce bouton rouvre ce tutoriel, ou vous permet de nous écrire. C'est tout pour l'essentiel — bon "
        u"travail."},
};

// One row is one point. A step has as many points as it has rows, so a point is added or removed
// without touching a count.
struct FicheDePoint {
    // The key that `points` compares; several rows share it.
    EtapeTutoriel etape;
    // A symbol name, handed on as it is: unlike the sentence, it never goes through `traduire`.
    const char16_t* symbole;
    const char16_t* texte;
};

// By step, in list order.
constexpr FicheDePoint fichesDePoints[] = {
    {EtapeTutoriel::fenetreAnalyse, u"character.bubble", u"La langue des métadonnées, une par analyse."},
    {EtapeTutoriel::fenetreAnalyse, u"text.quote", u"Le contexte du lot : il guide le modèle et corrige un lieu."},
    {EtapeTutoriel::fenetreAnalyse, u"arrow.triangle.2.circlepath",
        u"« Remplacer les champs déjà remplis » : décochée à chaque ouverture."},
    {EtapeTutoriel::fenetreAnalyse, u"creditcard", u"Un crédit par photo ; « Arrêter » ne paie rien de plus."},
    {EtapeTutoriel::fenetreTraduction, u"arrow.left.arrow.right", u"« Traduire vers » : la langue à compléter."},
    {EtapeTutoriel::fenetreTraduction, u"checkmark.circle",
        u"Seules les photos qui ont quelque chose à traduire partent."},
    {EtapeTutoriel::fenetreTraduction, u"arrow.uturn.backward", u"Ctrl+Z défait toute la traduction."},
    {EtapeTutoriel::fenetreExport, u"character.bubble", u"La langue écrite, une par fichier."},
    {EtapeTutoriel::fenetreExport, u"doc.on.doc",
        u"« Fichiers d'origine » écrit dedans ; « Copier dans un dossier » écrit dans des copies."},
    {EtapeTutoriel::fenetreExport, u"paperplane",
        u"Choisissez un serveur, puis « Envoyer » ; « + » en ajoute un : SFTP, FTP, S3, WebDAV."},
    {EtapeTutoriel::fenetreExport, u"doc.badge.gearshape",
        u"Les RAW reçoivent un .xmp à côté ; un bilan dit ce qui a été écrit."},
    {EtapeTutoriel::reglagesCompte, u"gift", u"Vingt crédits offerts à la création du compte."},
    {EtapeTutoriel::reglagesCompte, u"creditcard",
        u"Le solde et les packs ; le paiement se fait chez Stripe, jamais ici."},
    {EtapeTutoriel::reglagesCompte, u"person.2",
        u"Le parrainage : pour un nouveau photographe, et pour vous à son premier achat, −20 %."},
    {EtapeTutoriel::reglagesAnalyse, u"character.bubble",
        u"La langue d'analyse, de traduction et d'export par défaut."},
    {EtapeTutoriel::reglagesAnalyse, u"number", u"Le nombre de mots-clés et la longueur de légende : des plafonds."},
    {EtapeTutoriel::reglagesAnalyse, u"person.text.rectangle",
        u"Auteur, crédit, source et copyright, posés dans les champs vides."},
    {EtapeTutoriel::reglagesCategories, u"checkmark.square",
        u"Cochez celles que vous utilisez : le panneau ne proposera qu'elles."},
    {EtapeTutoriel::reglagesCategories, u"magnifyingglass", u"La recherche retrouve une sous-catégorie par son nom."},
    {EtapeTutoriel::reglagesCaracteres, u"textformat.abc", u"Lettres sans accent, caractères interdits, majuscules."},
    {EtapeTutoriel::reglagesCaracteres, u"eye", u"L'exemple montre le texte tel qu'il partira."},
    {EtapeTutoriel::reglagesInterface, u"globe", u"Cinq langues, sans relancer."},
    {EtapeTutoriel::reglagesInterface, u"circle.lefthalf.filled", u"Le thème : automatique, clair ou sombre."},
    {EtapeTutoriel::reglagesInterface, u"arrow.down.circle",
        u"Les mises à jour s'installent seules à la fermeture quand Pictavo peut se remplacer (une AppImage "
        u"modifiable) ; « Désinstaller » met vos données à la Corbeille, pas le programme."},
};

// Given no length, `fromUtf16` reads up to the terminating null and copies the characters into the
// new string.
QString depuis(const char16_t* texte)
{
    return QString::fromUtf16(texte);
}

} // namespace

// Turns a plain number back into a step: 0 gives `colonne`, 20 gives `aide`, -1 and 21 give none.
// The parameter hides the function `rawValue` within this body.
std::optional<EtapeTutoriel> Tutoriel::etapeDepuis(int rawValue)
{
    // The check comes before the cast because the enum is stored in eight bits: 256 would
    // otherwise wrap to 0 and pass for `colonne`.
    if (rawValue < 0 || rawValue >= nombreDEtapes)
        return std::nullopt;
    return static_cast<EtapeTutoriel>(rawValue);
}

// Counts through the raw values instead of naming the steps, which holds as long as they run from
// 0 without a gap up to `nombreDEtapes` - 1.
std::array<EtapeTutoriel, Tutoriel::nombreDEtapes> Tutoriel::toutesLesEtapes()
{
    std::array<EtapeTutoriel, nombreDEtapes> etapes{};
    for (int i = 0; i < nombreDEtapes; ++i)
        etapes[std::size_t(i)] = static_cast<EtapeTutoriel>(i);
    return etapes;
}

// The raw value is the index into `fiches`, with no bounds check: the step must be one of the
// enumerators, as those from `etapeDepuis` are. Steps and rows therefore have to be reordered
// together; `importer` is 3 and reads the fourth row. A row left out at the end would still
// compile, with null texts.
QString Tutoriel::titre(EtapeTutoriel etape)
{
    return traduire(depuis(fiches[rawValue(etape)].titre));
}

QString Tutoriel::texte(EtapeTutoriel etape)
{
    return traduire(depuis(fiches[rawValue(etape)].texte));
}

// Keeps the table's order, which is the order of the returned list: `fenetreTraduction` gives its
// three rows from first to last, and `grille`, which has none, gives an empty list.
QList<PointTutoriel> Tutoriel::points(EtapeTutoriel etape)
{
    QList<PointTutoriel> liste;
    for (const FicheDePoint& fiche : fichesDePoints) {
        // The scan runs to the end of the table instead of stopping after a match, so a step's
        // rows would be found even if they were not side by side.
        if (fiche.etape == etape)
            liste.append({depuis(fiche.symbole), traduire(depuis(fiche.texte))});
    }
    return liste;
}

// The eight steps named here are the same eight that have rows in `fichesDePoints`. Nothing ties
// the two together, so a new preview step needs both a case here and its rows there.
std::optional<ApercuTutoriel> Tutoriel::apercu(EtapeTutoriel etape)
{
    switch (etape) {
    // The two enums are numbered separately (`fenetreAnalyse` is 5, `analyse` is 0), so the pairs
    // are written out and not cast.
    case EtapeTutoriel::fenetreAnalyse: return ApercuTutoriel::analyse;
    case EtapeTutoriel::fenetreTraduction: return ApercuTutoriel::traduction;
    // The trailing underscore is there because `export` is a C++ keyword.
    case EtapeTutoriel::fenetreExport: return ApercuTutoriel::export_;
    case EtapeTutoriel::reglagesCompte: return ApercuTutoriel::compte;
    case EtapeTutoriel::reglagesAnalyse: return ApercuTutoriel::reglagesAnalyse;
    case EtapeTutoriel::reglagesCategories: return ApercuTutoriel::categories;
    case EtapeTutoriel::reglagesCaracteres: return ApercuTutoriel::caracteres;
    case EtapeTutoriel::reglagesInterface: return ApercuTutoriel::interface;
    // A step added to the enum without a case lands here and simply has no preview.
    default: return std::nullopt;
    }
}

// The steps answered true are not one range of raw values: they run from 3 to 14 with the window
// steps 5, 7 and 9 in between, so they are listed one by one.
bool Tutoriel::estEtapeDeBarre(EtapeTutoriel etape)
{
    switch (etape) {
    case EtapeTutoriel::importer:
    case EtapeTutoriel::analyser:
    case EtapeTutoriel::traduire:
    case EtapeTutoriel::exporter:
    case EtapeTutoriel::corbeille:
    case EtapeTutoriel::recherche:
    case EtapeTutoriel::tri:
    case EtapeTutoriel::supprimer:
    case EtapeTutoriel::reglages: return true;
    // Covers the column, grid and panel steps, the eight preview steps and `aide`.
    default: return false;
    }
}
