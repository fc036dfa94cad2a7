// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/Redacteur_scenes.h"

using namespace Qt::StringLiterals;

namespace Redacteur {

// Texts in the order of langues(): en, fr, de, es, zh. Place names stay in Latin letters in every
// language, as the client keeps no place written in another script.
const std::array<Scene, 3>& scenes()
{
    // Holds the constant scene data, built on the first call and shared by later ones. Each scene
    // gives its two category codes, people, faces, place, region and country code, then a title,
    // caption, keywords and country name per language. The order of scenes matters: an image's
    // scene is the first byte of its digest modulo their number, so adding or moving one changes
    // what existing images receive. A byte of 200 chooses index 2 among three scenes, but would
    // choose index 0 among four. Keywords correspond by position, eight in each language, so an
    // insertion in one list must be repeated in the other four.
    static const std::array<Scene, 3> toutes{{
        {u"medtop:10000000"_s, u"medtop:20000538"_s, u"2"_s, false, u"Honfleur"_s, u"Normandie"_s, u"FR"_s,
            {{
                {u"Fishing boats in the harbour at dawn"_s,
                    u"Fishing boats moored in a small harbour at dawn, with old houses along the quay reflected in the calm water."_s,
                    {u"harbour"_s, u"fishing boat"_s, u"dawn"_s, u"quay"_s, u"reflection"_s, u"old town"_s,
                        u"Normandy"_s, u"sea"_s},
                    u"France"_s},
                {u"Bateaux de pêche au port à l'aube"_s,
                    u"Des bateaux de pêche amarrés dans un petit port à l'aube, les vieilles maisons du quai se reflétant dans l'eau calme."_s,
                    {u"port"_s, u"bateau de pêche"_s, u"aube"_s, u"quai"_s, u"reflet"_s, u"vieille ville"_s,
                        u"Normandie"_s, u"mer"_s},
                    u"France"_s},
                {u"Fischerboote im Hafen bei Sonnenaufgang"_s,
                    u"Fischerboote liegen im Morgengrauen in einem kleinen Hafen, die alten Häuser am Kai spiegeln sich im ruhigen Wasser."_s,
                    {u"Hafen"_s, u"Fischerboot"_s, u"Morgengrauen"_s, u"Kai"_s, u"Spiegelung"_s, u"Altstadt"_s,
                        u"Normandie"_s, u"Meer"_s},
                    u"Frankreich"_s},
                {u"Barcos de pesca en el puerto al amanecer"_s,
                    u"Barcos de pesca amarrados en un pequeño puerto al amanecer, con las casas antiguas del muelle reflejadas en el agua tranquila."_s,
                    {u"puerto"_s, u"barco de pesca"_s, u"amanecer"_s, u"muelle"_s, u"reflejo"_s, u"casco antiguo"_s,
                        u"Normandía"_s, u"mar"_s},
                    u"Francia"_s},
                {u"黎明时港口里的渔船"_s, u"黎明时分，渔船停泊在小港口里，码头边的老房子倒映在平静的水面上。"_s,
                    {u"港口"_s, u"渔船"_s, u"黎明"_s, u"码头"_s, u"倒影"_s, u"老城"_s, u"诺曼底"_s, u"大海"_s},
                    u"France"_s},
            }}},
        {u"medtop:06000000"_s, u"medtop:20000441"_s, u"1"_s, false, u"Chamonix"_s, u"Auvergne-Rhône-Alpes"_s, u"FR"_s,
            {{
                {u"Hiker on a forest trail below the peaks"_s,
                    u"A lone hiker follows a forest trail in the morning light, with snow-capped peaks rising behind the larch trees."_s,
                    {u"hiking"_s, u"forest"_s, u"trail"_s, u"mountain"_s, u"snow"_s, u"larch"_s, u"Alps"_s,
                        u"morning"_s},
                    u"France"_s},
                {u"Randonneur sur un sentier forestier au pied des sommets"_s,
                    u"Un randonneur solitaire suit un sentier forestier dans la lumière du matin, les sommets enneigés se dressant derrière les mélèzes."_s,
                    {u"randonnée"_s, u"forêt"_s, u"sentier"_s, u"montagne"_s, u"neige"_s, u"mélèze"_s, u"Alpes"_s,
                        u"matin"_s},
                    u"France"_s},
                {u"Wanderer auf einem Waldweg unter den Gipfeln"_s,
                    u"Ein einsamer Wanderer folgt im Morgenlicht einem Waldweg, hinter den Lärchen ragen schneebedeckte Gipfel auf."_s,
                    {u"Wandern"_s, u"Wald"_s, u"Weg"_s, u"Berg"_s, u"Schnee"_s, u"Lärche"_s, u"Alpen"_s, u"Morgen"_s},
                    u"Frankreich"_s},
                {u"Excursionista en un sendero del bosque bajo las cumbres"_s,
                    u"Un excursionista solitario sigue un sendero del bosque con la luz de la mañana, y las cumbres nevadas se alzan tras los alerces."_s,
                    {u"senderismo"_s, u"bosque"_s, u"sendero"_s, u"montaña"_s, u"nieve"_s, u"alerce"_s, u"Alpes"_s,
                        u"mañana"_s},
                    u"Francia"_s},
                {u"山峰下林间小道上的徒步者"_s,
                    u"清晨的阳光中，一名徒步者独自走在林间小道上，落叶松后面耸立着白雪覆盖的山峰。"_s,
                    {u"徒步"_s, u"森林"_s, u"小道"_s, u"山"_s, u"雪"_s, u"落叶松"_s, u"阿尔卑斯山"_s, u"清晨"_s},
                    u"France"_s},
            }}},
        {u"medtop:01000000"_s, u"medtop:20000038"_s, u"4+"_s, true, u"Lisboa"_s, u"Lisboa"_s, u"PT"_s,
            {{
                {u"Street festival in an old town square"_s,
                    u"A crowd gathers for a street festival in a square of the old town, under strings of lights and colourful paper garlands."_s,
                    {u"festival"_s, u"crowd"_s, u"square"_s, u"old town"_s, u"garland"_s, u"lights"_s, u"celebration"_s,
                        u"Lisbon"_s},
                    u"Portugal"_s},
                {u"Fête de rue sur une place de la vieille ville"_s,
                    u"La foule se rassemble pour une fête de rue sur une place de la vieille ville, sous des guirlandes lumineuses et des banderoles de papier colorées."_s,
                    {u"fête"_s, u"foule"_s, u"place"_s, u"vieille ville"_s, u"guirlande"_s, u"lumières"_s,
                        u"célébration"_s, u"Lisbonne"_s},
                    u"Portugal"_s},
                {u"Straßenfest auf einem Platz der Altstadt"_s,
                    u"Eine Menschenmenge versammelt sich zu einem Straßenfest auf einem Platz der Altstadt, unter Lichterketten und bunten Papiergirlanden."_s,
                    {u"Fest"_s, u"Menschenmenge"_s, u"Platz"_s, u"Altstadt"_s, u"Girlande"_s, u"Lichter"_s, u"Feier"_s,
                        u"Lissabon"_s},
                    u"Portugal"_s},
                {u"Fiesta callejera en una plaza del casco antiguo"_s,
                    u"Una multitud se reúne para una fiesta callejera en una plaza del casco antiguo, bajo guirnaldas de luces y banderines de papel de colores."_s,
                    {u"fiesta"_s, u"multitud"_s, u"plaza"_s, u"casco antiguo"_s, u"guirnalda"_s, u"luces"_s,
                        u"celebración"_s, u"Lisboa"_s},
                    u"Portugal"_s},
                {u"老城广场上的街头节日"_s, u"人群聚集在老城的一个广场上参加街头节日，头顶挂着串灯和彩色纸花环。"_s,
                    {u"节日"_s, u"人群"_s, u"广场"_s, u"老城"_s, u"花环"_s, u"灯光"_s, u"庆祝"_s, u"里斯本"_s},
                    u"Portugal"_s},
            }}},
    }};
    // The reference stays valid until the program ends, which lets the writer pass around
    // references to single scenes and their texts without copying. A translation stops at the
    // first scene that holds the text, so a word used in two scenes should have the same
    // counterparts in both: "vieille ville" is in the first and the third, and is "old town",
    // "Altstadt", "casco antiguo" and "老城" in each.
    return toutes;
}

} // namespace Redacteur
