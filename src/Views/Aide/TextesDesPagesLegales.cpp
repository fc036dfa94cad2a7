// SPDX-License-Identifier: GPL-3.0-or-later
// The static sections of the legal pages, in French and in English, for the publisher to review:
// what stands between brackets is the publisher's to fill.
#include "Views/Aide/PagesLegales.h"

using namespace Qt::StringLiterals;

namespace {

using Section = PagesLegales::Section;

QList<Section> mentions(bool fr)
{
    if (fr) {
        return {
            {u"Éditeur"_s,
                u"Pictavo est édité par [raison sociale, forme juridique et capital], [adresse du siège], "
                u"immatriculée sous le numéro [numéro d’immatriculation]. Directeur de la publication : [nom].\n"
                u"Pour nous écrire : « Besoin d’aide ? », en bas de la colonne de gauche de l’application."_s},
            {u"Hébergement"_s,
                u"L’application s’exécute sur votre ordinateur. Le service en ligne qu’elle appelle pour les "
                u"analyses, les traductions, le compte et les achats est hébergé par [hébergeur, adresse]."_s},
            {u"Propriété intellectuelle"_s,
                u"L’application, son nom, son logo et ses textes appartiennent à l’éditeur. Les bibliothèques libres "
                u"sur lesquelles elle s’appuie restent la propriété de leurs auteurs ; elles sont utilisées selon "
                u"leurs licences, reproduites ci-dessous. Vos photos et les métadonnées que vous y écrivez restent "
                u"les vôtres."_s},
            {u"Conditions et données"_s,
                u"L’achat de crédits est régi par les conditions générales de vente ; ce que l’application garde et "
                u"envoie est décrit dans la politique de confidentialité. Les deux s’ouvrent depuis le bas de la "
                u"colonne de gauche."_s},
        };
    }
    return {
        {u"Publisher"_s,
            u"Pictavo is published by [company name, legal form and share capital], [registered office], "
            u"registered under number [registration number]. Publication director: [name].\n"
            u"To write to us: “Need help?”, at the bottom of the application’s left column."_s},
        {u"Hosting"_s,
            u"The application runs on your computer. The online service it calls for analyses, translations, the "
            u"account and purchases is hosted by [host, address]."_s},
        {u"Intellectual property"_s,
            u"The application, its name, its logo and its texts belong to the publisher. The open-source libraries "
            u"it relies on remain the property of their authors and are used under their licences, reproduced "
            u"below. Your photos and the metadata you write into them remain yours."_s},
        {u"Terms and data"_s,
            u"Buying credits is governed by the terms of sale; what the application keeps and sends is described in "
            u"the privacy policy. Both open from the bottom of the left column."_s},
    };
}

QList<Section> cgv(bool fr)
{
    if (fr) {
        return {
            {u"1. Objet"_s,
                u"Ces conditions régissent la vente des crédits qui paient les analyses et les traductions faites "
                u"par le service en ligne de Pictavo."_s},
            {u"2. Le service"_s,
                u"Le service propose pour chaque photo un titre, une légende, des mots-clés, une catégorie et un "
                u"lieu, dans la langue choisie, et traduit les métadonnées existantes. Ces propositions sont "
                u"produites automatiquement : vous les relisez avant de les écrire dans vos fichiers."_s},
            {u"3. Compte"_s,
                u"Les analyses et les traductions demandent un compte, ouvert avec une adresse électronique "
                u"confirmée par un code, ou par une connexion Apple ou Google. Vous répondez de l’usage de vos "
                u"sessions ; les réglages permettent de fermer celles de vos autres ordinateurs."_s},
            {u"4. Prix"_s,
                u"Les crédits sont vendus par packs, aux prix affichés en euros, toutes taxes comprises, dans les "
                u"réglages au moment de la commande. Le nombre de crédits qu’une analyse demande est affiché avant "
                u"son lancement."_s},
            {u"5. Commande et paiement"_s,
                u"La commande part des réglages de l’application ; le paiement se fait sur la page sécurisée du "
                u"prestataire de paiement, ouverte dans votre navigateur. Les crédits sont ajoutés au compte dès "
                u"que le paiement est confirmé."_s},
            {u"6. Utilisation des crédits"_s,
                u"Les crédits d’une analyse sont réservés à son lancement ; seuls ceux des photos traitées sont "
                u"décomptés, les autres sont rendus. Les crédits ne sont ni remboursables en espèces ni "
                u"transférables à un autre compte. [Durée de validité — à compléter.]"_s},
            {u"7. Droit de rétractation"_s,
                u"Vous disposez de quatorze jours après l’achat pour vous rétracter, pour les crédits que vous "
                u"n’avez pas utilisés. En utilisant des crédits, vous demandez l’exécution immédiate du service et "
                u"renoncez à ce droit pour ceux-ci. La demande se fait depuis « Besoin d’aide ? »."_s},
            {u"8. Responsabilité"_s,
                u"L’éditeur met en œuvre les moyens nécessaires au fonctionnement du service, sans garantir qu’il "
                u"soit ininterrompu. Les métadonnées proposées peuvent contenir des erreurs : vérifiez-les avant de "
                u"les publier. L’application modifie les fichiers que vous lui demandez d’écrire ; gardez une "
                u"sauvegarde de vos photos."_s},
            {u"9. Données personnelles"_s,
                u"Les données que le service reçoit et garde sont décrites dans la politique de confidentialité."_s},
            {u"10. Litiges"_s,
                u"Ces conditions relèvent du droit français. En cas de litige, vous pouvez recourir gratuitement au "
                u"médiateur de la consommation [nom et coordonnées — à compléter]. À défaut d’accord amiable, les "
                u"tribunaux compétents sont ceux que désigne la loi."_s},
        };
    }
    return {
        {u"1. Purpose"_s,
            u"These terms govern the sale of the credits that pay for the analyses and translations made by "
            u"Pictavo’s online service."_s},
        {u"2. The service"_s,
            u"For each photo the service proposes a title, a caption, keywords, a category and a place, in the "
            u"chosen language, and it translates existing metadata. These proposals are produced automatically: "
            u"you review them before writing them into your files."_s},
        {u"3. Account"_s,
            u"Analyses and translations need an account, opened with an email address confirmed by a code, or "
            u"with an Apple or Google sign-in. You are responsible for the use of your sessions; the settings let "
            u"you close those of your other computers."_s},
        {u"4. Prices"_s,
            u"Credits are sold in packs, at the prices shown in euros, all taxes included, in the settings at the "
            u"time of the order. The number of credits an analysis needs is shown before it starts."_s},
        {u"5. Ordering and payment"_s,
            u"Orders are placed from the application’s settings; payment is made on the payment provider’s secure "
            u"page, opened in your browser. The credits are added to the account as soon as the payment is "
            u"confirmed."_s},
        {u"6. Using credits"_s,
            u"The credits of an analysis are reserved when it starts; only those of the photos processed are "
            u"counted, the others are given back. Credits are neither refundable in cash nor transferable to "
            u"another account. [Period of validity — to be completed.]"_s},
        {u"7. Right of withdrawal"_s,
            u"You have fourteen days after the purchase to withdraw, for the credits you have not used. By using "
            u"credits you ask for the service to be performed at once and waive this right for them. Requests go "
            u"through “Need help?”."_s},
        {u"8. Liability"_s,
            u"The publisher takes the steps needed for the service to work, without guaranteeing that it is never "
            u"interrupted. The proposed metadata may contain errors: check them before publishing them. The "
            u"application changes the files you ask it to write; keep a backup of your photos."_s},
        {u"9. Personal data"_s, u"The data the service receives and keeps are described in the privacy policy."_s},
        {u"10. Disputes"_s,
            u"These terms are governed by French law. In a dispute you may turn, free of charge, to the consumer "
            u"mediator [name and contact details — to be completed]. Failing an amicable settlement, the courts "
            u"designated by law have jurisdiction."_s},
    };
}

QList<Section> confidentialite(bool fr)
{
    if (fr) {
        return {
            {u"Responsable du traitement"_s,
                u"Le responsable du traitement est l’éditeur de Pictavo (voir les mentions légales). Pour toute "
                u"question sur vos données : « Besoin d’aide ? », en bas de la colonne de gauche."_s},
            {u"Vos photos restent sur votre ordinateur"_s,
                u"Votre bibliothèque (la liste de vos photos, leurs métadonnées, leurs vignettes) et vos réglages "
                u"sont enregistrés sur votre ordinateur, dans votre dossier personnel. La session de votre compte "
                u"et les mots de passe de vos serveurs sont gardés dans le trousseau de clés du système. Le lieu "
                u"d’une photo est retrouvé à partir de ses coordonnées sur votre ordinateur. Les envois vers vos "
                u"serveurs (SFTP, FTP, S3, WebDAV) vont directement de votre ordinateur à ces serveurs."_s},
            {u"Ce qui part pour une analyse"_s,
                u"Pour chaque photo analysée, l’application envoie au service une copie réduite en JPEG, sans les "
                u"métadonnées du fichier, avec ce qui guide la rédaction :\n"
                u"• la langue, la longueur de légende et le nombre de mots-clés voulus, vos consignes ;\n"
                u"• la date de prise de vue, le lieu connu et votre note sur la photo ;\n"
                u"• les catégories, et les mots-clés à garder.\n"
                u"Une traduction n’envoie que les textes à traduire."_s},
            {u"Ce que nous conservons"_s,
                u"• votre adresse électronique, votre solde de crédits et l’historique de vos achats ;\n"
                u"• vos sessions ouvertes, avec le nom de chaque ordinateur ;\n"
                u"• les réglages d’analyse et les valeurs par défaut que l’application synchronise entre vos "
                u"ordinateurs ;\n"
                u"• les messages envoyés depuis « Besoin d’aide ? », avec leur pièce jointe et la version de "
                u"l’application et du système."_s},
            {u"Prestataires"_s,
                u"Hébergement du service : [à compléter] ; paiement : [à compléter] ; envoi des courriels : [à "
                u"compléter] ; rédaction des propositions : [à compléter]. Ils n’agissent que sur instruction de "
                u"l’éditeur. Si vous vous connectez avec Apple ou Google, ceux-ci nous transmettent votre adresse "
                u"électronique."_s},
            {u"Finalités et bases légales"_s,
                u"Fournir le service et tenir votre compte (exécution du contrat) ; facturer et tenir la "
                u"comptabilité (obligation légale) ; répondre à vos messages (intérêt légitime). Vos données ne "
                u"servent à aucune publicité et ne sont pas vendues."_s},
            {u"Durées de conservation"_s,
                u"Le compte et ses réglages : tant qu’il est ouvert ; les pièces comptables : dix ans ; les "
                u"messages à l’assistance : [à compléter]. Sur votre ordinateur, vos données restent tant que vous "
                u"ne les effacez pas (la section « Désinstallation » des réglages les met à la Corbeille)."_s},
            {u"Cookies et mesure d’audience"_s,
                u"L’application ne contient ni cookie publicitaire ni outil de mesure d’audience. La fenêtre de "
                u"connexion Apple n’utilise que les cookies nécessaires à la connexion."_s},
            {u"Vos droits"_s,
                u"Vous pouvez accéder à vos données, les faire rectifier ou effacer, en demander une copie ou vous "
                u"opposer à leur traitement en nous écrivant depuis « Besoin d’aide ? ». Vous pouvez aussi "
                u"adresser une réclamation à la CNIL (www.cnil.fr)."_s},
        };
    }
    return {
        {u"Data controller"_s,
            u"The data controller is Pictavo’s publisher (see the legal notices). For any question about your data: "
            u"“Need help?”, at the bottom of the left column."_s},
        {u"Your photos stay on your computer"_s,
            u"Your library (the list of your photos, their metadata, their thumbnails) and your settings are saved "
            u"on your computer, in your home folder. Your account’s session and your servers’ passwords are kept in "
            u"the system’s keyring. The place of a photo is found from its coordinates on your computer. Sending to "
            u"your servers (SFTP, FTP, S3, WebDAV) goes straight from your computer to those servers."_s},
        {u"What is sent for an analysis"_s,
            u"For each photo analysed, the application sends the service a reduced JPEG copy, without the file’s "
            u"metadata, with what guides the writing:\n"
            u"• the language, the caption length and number of keywords wanted, your instructions;\n"
            u"• the date taken, the known place and your note on the photo;\n"
            u"• the categories, and the keywords to keep.\n"
            u"A translation sends only the texts to translate."_s},
        {u"What we keep"_s,
            u"• your email address, your credit balance and the history of your purchases;\n"
            u"• your open sessions, with the name of each computer;\n"
            u"• the analysis settings and default values the application synchronises between your computers;\n"
            u"• the messages sent from “Need help?”, with their attachment and the versions of the application "
            u"and of the system."_s},
        {u"Service providers"_s,
            u"Hosting of the service: [to be completed]; payment: [to be completed]; sending of emails: [to be "
            u"completed]; writing of the proposals: [to be completed]. They act only on the publisher’s "
            u"instructions. If you sign in with Apple or Google, they pass your email address on to us."_s},
        {u"Purposes and legal bases"_s,
            u"Providing the service and keeping your account (performance of the contract); invoicing and "
            u"accounting (legal obligation); answering your messages (legitimate interest). Your data are used for "
            u"no advertising and are not sold."_s},
        {u"Retention"_s,
            u"The account and its settings: as long as it is open; accounting records: ten years; messages to "
            u"support: [to be completed]. On your computer, your data stay until you delete them (the settings’ "
            u"“Uninstall” section moves them to the Trash)."_s},
        {u"Cookies and analytics"_s,
            u"The application holds no advertising cookie and no analytics tool. The Apple sign-in window uses only "
            u"the cookies the sign-in needs."_s},
        {u"Your rights"_s,
            u"You may access your data, have them corrected or erased, ask for a copy or object to their "
            u"processing by writing to us from “Need help?”. You may also lodge a complaint with the CNIL "
            u"(www.cnil.fr)."_s},
    };
}

} // namespace

QList<PagesLegales::Section> PagesLegales::sectionsFixes(PageLegale page, bool enFrancais)
{
    switch (page) {
    case PageLegale::mentions: return mentions(enFrancais);
    case PageLegale::cgv: return cgv(enFrancais);
    case PageLegale::confidentialite: return confidentialite(enFrancais);
    }
    return {};
}
