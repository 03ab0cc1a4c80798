#!/usr/bin/env python3
"""Writes the fictional team database under content/resources/Database.

Why a script: 19 teams of 11 players with looks, builds and skills are tedious and error-prone
to type by hand. The JSON it writes is committed and is what the game reads; edit the JSON to
tune one player, or edit this script and run it again to rebuild everything (the same seed
gives the same files).

    python3 tools/make_team_database.py
"""

import json
import random
import re
import shutil
import unicodedata
from pathlib import Path

import formations

ROOT = Path(__file__).resolve().parent.parent / "content" / "resources" / "Database"
SEED = 20261227

FORMATIONS = formations.FORMATIONS

SKILLS = ["strength", "acceleration", "topSpeed", "dribbleSpeed", "jump", "tackling", "ballKeeping",
          "passing", "longBall", "agility", "shooting", "shootPower", "positioning", "reaction",
          "ballControl"]

# Skill profile of each base position: offset from the player's level, per skill.
PROFILES = {
    "GK": dict(strength=-2, acceleration=-12, topSpeed=-18, dribbleSpeed=-30, jump=+6, tackling=-30,
               ballKeeping=-20, passing=-14, longBall=-2, agility=+2, shooting=-40, shootPower=-10,
               positioning=+6, reaction=+8, ballControl=+2),
    "CB": dict(strength=+8, acceleration=-8, topSpeed=-6, dribbleSpeed=-14, jump=+8, tackling=+8,
               ballKeeping=-2, passing=-6, longBall=-2, agility=-8, shooting=-24, shootPower=-6,
               positioning=+6, reaction=+2, ballControl=-6),
    "FB": dict(strength=-2, acceleration=+4, topSpeed=+4, dribbleSpeed=-4, jump=-2, tackling=+4,
               ballKeeping=-2, passing=-2, longBall=+2, agility=+2, shooting=-18, shootPower=-6,
               positioning=+2, reaction=+0, ballControl=-4),
    "DMF": dict(strength=+4, acceleration=-4, topSpeed=-4, dribbleSpeed=-8, jump=+0, tackling=+6,
                ballKeeping=+4, passing=+4, longBall=+2, agility=-4, shooting=-10, shootPower=-2,
                positioning=+4, reaction=+2, ballControl=+0),
    "CM": dict(strength=-2, acceleration=-2, topSpeed=-4, dribbleSpeed=+0, jump=-6, tackling=-2,
               ballKeeping=+4, passing=+8, longBall=+6, agility=+0, shooting=-4, shootPower=-2,
               positioning=+2, reaction=+2, ballControl=+6),
    "WM": dict(strength=-8, acceleration=+6, topSpeed=+6, dribbleSpeed=+4, jump=-8, tackling=-8,
               ballKeeping=+0, passing=+2, longBall=+6, agility=+4, shooting=-6, shootPower=-4,
               positioning=+0, reaction=+0, ballControl=+2),
    "AMF": dict(strength=-8, acceleration=+2, topSpeed=+0, dribbleSpeed=+6, jump=-10, tackling=-16,
                ballKeeping=+4, passing=+8, longBall=+2, agility=+6, shooting=+2, shootPower=+0,
                positioning=+4, reaction=+2, ballControl=+8),
    "W": dict(strength=-10, acceleration=+8, topSpeed=+8, dribbleSpeed=+8, jump=-8, tackling=-18,
              ballKeeping=+0, passing=-2, longBall=+0, agility=+8, shooting=+0, shootPower=-2,
              positioning=+2, reaction=+2, ballControl=+4),
    "ST": dict(strength=+2, acceleration=+4, topSpeed=+4, dribbleSpeed=+2, jump=+4, tackling=-22,
               ballKeeping=+0, passing=-6, longBall=-10, agility=+2, shooting=+10, shootPower=+8,
               positioning=+8, reaction=+4, ballControl=+4),
}

PROFILE_OF = {
    "GK": "GK", "CB": "CB", "CB_L": "CB", "CB_R": "CB", "LB": "FB", "RB": "FB",
    "DMF": "DMF", "DMF_L": "DMF", "DMF_R": "DMF", "CM": "CM", "CM_L": "CM", "CM_R": "CM",
    "LMF": "WM", "RMF": "WM", "AMF": "AMF", "AMF_L": "AMF", "AMF_R": "AMF",
    "LW": "W", "RW": "W", "ST": "ST", "ST_L": "ST", "ST_R": "ST",
}

# Height range (cm) by profile.
HEIGHTS = {"GK": (185, 198), "CB": (182, 196), "FB": (170, 184), "DMF": (176, 190), "CM": (170, 186),
           "WM": (167, 182), "AMF": (166, 182), "W": (164, 180), "ST": (172, 194)}

# Invented names. Given names may be ordinary; surnames are made up so that no full name is
# a real person's.
NAMES = {
    "lusophone": {
        "first": ["Aldair", "Bento", "Caíque", "Dimas", "Edinho", "Fabrício", "Gervásio", "Hélio",
                  "Ivo", "Jairo", "Lauro", "Marcelo", "Nilton", "Otávio", "Paulino", "Quirino",
                  "Rui", "Sandro", "Tales", "Ulisses", "Vicente", "Wendel", "Xandinho", "Zeca",
                  "Abílio", "Duarte", "Gonçalo", "Tomé", "Valdir", "Ramiro"],
        "pre": ["Varanh", "Tombel", "Cresp", "Alvor", "Marel", "Quint", "Bordal", "Ferv", "Gondel",
                "Lumiar", "Prazel", "Rebol", "Sarnad", "Ulhar", "Cabriel", "Mondeg", "Tavor", "Espin",
                "Carvalh", "Jaraz", "Pindor", "Barrev"],
        "suf": ["anhes", "elo", "oeira", "ado", "inho", "ares", "ote", "ilde", "assa", "ende", "ival",
                "uba", "edo", "ança"],
    },
    "hispanic": {
        "first": ["Agustín", "Bruno", "Ciro", "Damián", "Emiliano", "Facundo", "Gaspar", "Hernán",
                  "Iván", "Joaquín", "Leandro", "Maximiliano", "Nahuel", "Octavio", "Patricio",
                  "Ramiro", "Santino", "Tobías", "Valentín", "Walter", "Ezequiel", "Lautaro",
                  "Mateo", "Franco", "Gonzalo", "Ulises", "Benjamín", "Thiago", "Rodrigo", "Elías"],
        "pre": ["Albarr", "Betanc", "Corvar", "Dazel", "Echev", "Fuenm", "Garrid", "Huert", "Iturb",
                "Larrav", "Mendiz", "Navarr", "Olmed", "Pazur", "Quirog", "Rivad", "Solan", "Tarrag",
                "Urquiz", "Villar", "Zabal", "Anzor"],
        "suf": ["ena", "ossi", "ábal", "uela", "iaga", "ino", "ondo", "urri", "elos", "ández", "ero",
                "illa", "aga", "ón"],
    },
    "anglo": {
        "first": ["Alfie", "Barnaby", "Callum", "Declan", "Ellis", "Finley", "Gareth", "Harvey", "Isaac",
                  "Jasper", "Kieran", "Lewis", "Morgan", "Nathan", "Owen", "Piers", "Quentin", "Rhys",
                  "Stanley", "Toby", "Ulric", "Wesley", "Ashton", "Bradley", "Conor", "Dominic",
                  "Ewan", "Felix", "Graham", "Jonah", "Aaron", "Brodie", "Curtis", "Dale", "Elliot", "Fraser",
                  "Grant", "Hayden", "Jamie", "Kyle", "Leon", "Marcus", "Nico", "Oliver", "Reece", "Sean"],
        "pre": ["Ashen", "Brack", "Colder", "Dunwer", "Ember", "Fallow", "Glen", "Hart", "Iver", "Kettle",
                "Lark", "Marl", "Nether", "Oak", "Pell", "Rook", "Stave", "Thorne", "Wick", "Yarrow",
                "Cobble", "Birch", "Hollin", "Sedge", "Tarn", "Bram", "Crom", "Elder", "Frith", "Gorse",
                "Heron", "Moss", "Quill", "Rush", "Sallow", "Whin"],
        "suf": ["thwaite", "ridge", "combe", "ley", "stone", "wood", "hurst", "field", "worth", "by",
                "lock", "more", "well", "ham"],
    },
    "nordic": {
        "first": ["Anders", "Birger", "Casper", "Dag", "Einar", "Frode", "Gunnar", "Halvard", "Ivar",
                  "Jarle", "Kjetil", "Leif", "Magnus", "Njål", "Oskar", "Povel", "Rune", "Sindre",
                  "Torvald", "Ulf", "Viggo", "Yngve", "Arvid", "Eskil", "Henning", "Joar", "Kasper",
                  "Mikkel", "Steinar", "Tore"],
        "pre": ["Alv", "Brenn", "Dals", "Eik", "Fjell", "Grøn", "Hav", "Isak", "Kvern", "Lyng", "Myr",
                "Nord", "Ødeg", "Rau", "Skjer", "Tveit", "Ulv", "Vass", "Åker", "Bjør", "Stor", "Lind"],
        "suf": ["heim", "vik", "stad", "dal", "rud", "lien", "nes", "holm", "berg", "eng", "sæter",
                "gård", "mo", "vold"],
    },
    "germanic": {
        "first": ["Alwin", "Bastian", "Corvin", "Dietmar", "Eckhard", "Florian", "Gernot", "Hagen",
                  "Ingo", "Jannik", "Konrad", "Lorenz", "Malte", "Niklas", "Ottmar", "Pius", "Rainer",
                  "Sönke", "Tilman", "Ulrich", "Veit", "Wendelin", "Arne", "Benedikt", "Dominik",
                  "Egon", "Falko", "Henrik", "Jonas", "Kilian"],
        "pre": ["Achen", "Brunn", "Dorn", "Eschen", "Falk", "Grau", "Hollen", "Isen", "Kessel",
                "Lauter", "Mühl", "Nieder", "Ober", "Pfeil", "Quell", "Rott", "Stein", "Tann",
                "Wald", "Zwick", "Birken", "Eller"],
        "suf": ["bacher", "brink", "dorfer", "egger", "hofer", "kamp", "linger", "mann", "reuther",
                "stätter", "wieser", "huber", "rieder", "scheid"],
    },
    "italic": {
        "first": ["Aurelio", "Battista", "Corrado", "Dario", "Elio", "Fulvio", "Gianluca", "Ilario",
                  "Lapo", "Manlio", "Nazario", "Oreste", "Pietro", "Raffaele", "Saverio", "Tiziano",
                  "Ugo", "Valerio", "Zeno", "Amedeo", "Cosimo", "Enea", "Leone", "Matteo", "Nicola",
                  "Ottavio", "Remo", "Samuele", "Teodoro", "Vito"],
        "pre": ["Albar", "Bellon", "Casar", "Dell'Ur", "Fantor", "Gallor", "Lanzar", "Montel",
                "Nardel", "Orsol", "Pezzar", "Quarel", "Ruggel", "Sbard", "Tornab", "Valmar", "Zanett",
                "Capell", "Morell", "Ferrag", "Brugn", "Lucch"],
        "suf": ["ini", "oni", "etti", "ucci", "ardi", "elli", "ossi", "ino", "aro", "esi", "one",
                "azzi", "otti", "ieri"],
    },
    "slavic": {
        "first": ["Andrej", "Bojan", "Ctirad", "Dalibor", "Emil", "Filip", "Goran", "Hynek", "Igor",
                  "Jaroslav", "Kamil", "Luboš", "Miroslav", "Nenad", "Ondrej", "Pavel", "Radek",
                  "Stanislav", "Tomáš", "Vlastimil", "Zdeněk", "Branko", "Dušan", "Marek", "Milan",
                  "Petar", "Sava", "Vojtěch", "Zoran", "Oleg"],
        "pre": ["Brez", "Cvet", "Drag", "Hrab", "Jelen", "Kralj", "Lesn", "Mlad", "Novot", "Pesk",
                "Radov", "Srd", "Tvrd", "Vesel", "Zahor", "Kosm", "Blat", "Chom", "Gorod", "Strel",
                "Vrab", "Dubr"],
        "suf": ["ović", "ek", "ický", "ski", "ač", "enko", "ák", "in", "ovan", "ička", "ar", "eš",
                "uta", "ov"],
    },
    "french": {
        "first": ["Aurélien", "Basile", "Cyprien", "Damien", "Éloi", "Fabien", "Gatien", "Hugues",
                  "Isidore", "Jordan", "Lilian", "Maël", "Noé", "Octave", "Prosper", "Quentin",
                  "Rémi", "Sacha", "Tristan", "Urbain", "Valentin", "Yanis", "Adrien", "Bastien",
                  "Clément", "Dorian", "Evan", "Florent", "Gaël", "Loïc"],
        "pre": ["Beaum", "Chanter", "Delav", "Estr", "Fourn", "Grav", "Hauter", "Lacomb", "Mazer",
                "Noir", "Orliac", "Peyr", "Quen", "Roch", "Sauv", "Torr", "Vall", "Brév", "Castel",
                "Dumour", "Lebr", "Marchal"],
        "suf": ["ier", "eau", "and", "ot", "elle", "ac", "oux", "et", "in", "ard", "on", "ais", "ieu",
                "ès"],
    },
}

# Skin tone weights by flavour, over SuperBright .. SuperDark.
SKIN = {
    "lusophone": [3, 8, 10, 10, 8, 4], "hispanic": [6, 12, 12, 6, 2, 1], "anglo": [14, 12, 4, 3, 4, 3],
    "nordic": [22, 10, 2, 1, 2, 1], "germanic": [16, 12, 4, 2, 3, 2], "italic": [6, 16, 10, 3, 2, 1],
    "slavic": [18, 12, 3, 1, 1, 1], "french": [8, 12, 6, 5, 7, 4],
}
SKINS = ["SuperBright", "Bright", "LightBronze", "Bronze", "Dark", "SuperDark"]
HAIR_STYLES = ["None", "ShortHair", "StylishHair", "StylishUnordinaryHair", "Mohawk", "BobMarley", "ShortItalian"]
HAIR_STYLE_WEIGHTS = [6, 30, 20, 8, 4, 5, 12]
BOOTS = ["Black", "Red", "Orange", "Purple", "Cyan", "Gray", "White"]
SOCKS = ["None", "Black", "Gray", "White"]
FACIAL = ["None", "Mustache", "Goatee", "LongBeard"]

# Textures the game draws itself.
PATTERNS = ["Plain", "Stripes", "Hoops", "Halves", "Sash", "Pinstripes", "Quarters", "Chevron"]
LOGOS = ["Shield", "Circle", "Diamond", "Star", "Hexagon", "Crown", "Pennant", "Castle"]
FLAGS = ["Plain", "Bicolour", "Tricolour", "Cross", "Diagonal", "Band"]

# name, flavour, level, formation, home (c1, c2, text, pattern), away (...),
# keeper colours (c1, c2, text), logo (shape, flag, c1, c2).
TEAMS = [
    ("Brazil", "lusophone", 86, "_4_2_3_1_A",
     ("#F7D51DFF", "#1E8E3EFF", "#1A4FA0FF", "Plain"), ("#1A4FA0FF", "#F7D51DFF", "#FFFFFFFF", "Plain"),
     ("#2B2B2BFF", "#5AD1E6FF", "#FFFFFFFF"), ("Star", "Diagonal", "#1E8E3EFF", "#F7D51DFF")),
    ("Argentina", "hispanic", 85, "_4_3_3",
     ("#8CC8F0FF", "#FFFFFFFF", "#1C1C3AFF", "Stripes"), ("#1C1C3AFF", "#8CC8F0FF", "#FFFFFFFF", "Plain"),
     ("#7AD63AFF", "#1B1B1BFF", "#1B1B1BFF"), ("Circle", "Band", "#8CC8F0FF", "#FFFFFFFF")),
    ("Portugal", "lusophone", 84, "_4_4_2",
     ("#B5121BFF", "#1F6B3AFF", "#F2C94CFF", "Halves"), ("#F4F1E8FF", "#1F6B3AFF", "#B5121BFF", "Plain"),
     ("#F28C28FF", "#222222FF", "#222222FF"), ("Shield", "Bicolour", "#1F6B3AFF", "#B5121BFF")),
    ("Harrowmere Athletic", "anglo", 80, "_4_4_2",
     ("#7A1F2BFF", "#9CC5E8FF", "#FFFFFFFF", "Halves"), ("#F2F2F2FF", "#7A1F2BFF", "#7A1F2BFF", "Plain"),
     ("#1E1E1EFF", "#E5E000FF", "#E5E000FF"), ("Shield", "Bicolour", "#7A1F2BFF", "#9CC5E8FF")),
    ("Velmoor Rovers", "anglo", 74, "_4_3_3",
     ("#1F3F8FFF", "#FFFFFFFF", "#FFFFFFFF", "Hoops"), ("#F3C623FF", "#1F3F8FFF", "#1F3F8FFF", "Plain"),
     ("#3DBB5AFF", "#0F3D1EFF", "#FFFFFFFF"), ("Circle", "Cross", "#1F3F8FFF", "#FFFFFFFF")),
    ("Castellan United", "hispanic", 78, "_4_2_3_1_B",
     ("#D6262EFF", "#FFFFFFFF", "#FFFFFFFF", "Stripes"), ("#111111FF", "#D6262EFF", "#FFFFFFFF", "Sash"),
     ("#6B2FA8FF", "#E8E8E8FF", "#FFFFFFFF"), ("Castle", "Tricolour", "#D6262EFF", "#FFFFFFFF")),
    ("Ostravik FK", "slavic", 70, "_3_5_2",
     ("#0B7A5AFF", "#F5F5F5FF", "#F5F5F5FF", "Quarters"), ("#F5F5F5FF", "#0B7A5AFF", "#0B7A5AFF", "Plain"),
     ("#E85D04FF", "#1A1A1AFF", "#1A1A1AFF"), ("Hexagon", "Tricolour", "#0B7A5AFF", "#F5F5F5FF")),
    ("Redmarsh Wanderers", "anglo", 68, "_4_1_4_1",
     ("#C0392BFF", "#1B1B1BFF", "#FFFFFFFF", "Pinstripes"), ("#E9E4D4FF", "#C0392BFF", "#1B1B1BFF", "Plain"),
     ("#2E86DEFF", "#0B2545FF", "#FFFFFFFF"), ("Pennant", "Band", "#C0392BFF", "#1B1B1BFF")),
    ("Kilbrae Albion", "anglo", 72, "_5_3_2",
     ("#FFFFFFFF", "#16356BFF", "#16356BFF", "Sash"), ("#16356BFF", "#F2B705FF", "#F2B705FF", "Plain"),
     ("#1B1B1BFF", "#FF6F3CFF", "#FF6F3CFF"), ("Crown", "Cross", "#16356BFF", "#FFFFFFFF")),
    ("Port Ardence", "french", 76, "_4_3_2_1",
     ("#0E5FA8FF", "#FFFFFFFF", "#FFFFFFFF", "Chevron"), ("#FFFFFFFF", "#0E5FA8FF", "#0E5FA8FF", "Hoops"),
     ("#F3E600FF", "#1A1A1AFF", "#1A1A1AFF"), ("Diamond", "Tricolour", "#0E5FA8FF", "#E63946FF")),
    ("Sandholt City", "nordic", 66, "_4_4_2",
     ("#F2A541FF", "#1C1C1CFF", "#1C1C1CFF", "Plain"), ("#1C1C1CFF", "#F2A541FF", "#F2A541FF", "Stripes"),
     ("#4CB944FF", "#0F2E12FF", "#FFFFFFFF"), ("Circle", "Bicolour", "#F2A541FF", "#1C1C1CFF")),
    ("Montaval Sporting", "lusophone", 75, "_4_1_3_2",
     ("#1D8A4EFF", "#FFFFFFFF", "#FFFFFFFF", "Hoops"), ("#FFFFFFFF", "#1D8A4EFF", "#1D8A4EFF", "Sash"),
     ("#F72585FF", "#3A0CA3FF", "#FFFFFFFF"), ("Shield", "Diagonal", "#1D8A4EFF", "#FFFFFFFF")),
    ("Dravenna Calcio", "italic", 82, "_3_4_3",
     ("#102A71FF", "#2F80EDFF", "#FFFFFFFF", "Stripes"), ("#FFFFFFFF", "#102A71FF", "#102A71FF", "Plain"),
     ("#FFB703FF", "#1A1A1AFF", "#1A1A1AFF"), ("Star", "Tricolour", "#102A71FF", "#2F80EDFF")),
    ("Lindqvar BK", "nordic", 69, "_4_4_2",
     ("#F5D000FF", "#1B1B1BFF", "#1B1B1BFF", "Halves"), ("#1B1B1BFF", "#F5D000FF", "#F5D000FF", "Plain"),
     ("#E63946FF", "#FFFFFFFF", "#FFFFFFFF"), ("Hexagon", "Cross", "#F5D000FF", "#1B1B1BFF")),
    ("Corvell Town", "anglo", 64, "_5_4_1",
     ("#6A1B9AFF", "#FFFFFFFF", "#FFFFFFFF", "Plain"), ("#E0E0E0FF", "#6A1B9AFF", "#6A1B9AFF", "Chevron"),
     ("#00B4D8FF", "#023E8AFF", "#FFFFFFFF"), ("Castle", "Band", "#6A1B9AFF", "#FFFFFFFF")),
    ("Aldermouth Harriers", "anglo", 71, "_4_2_3_1_A",
     ("#00695CFF", "#FFB300FF", "#FFB300FF", "Quarters"), ("#FFB300FF", "#00695CFF", "#00695CFF", "Plain"),
     ("#D81B60FF", "#1A1A1AFF", "#FFFFFFFF"), ("Pennant", "Diagonal", "#00695CFF", "#FFB300FF")),
    ("Bellacosta Real", "hispanic", 79, "_4_3_3",
     ("#FFFFFFFF", "#5B2C83FF", "#5B2C83FF", "Plain"), ("#5B2C83FF", "#FFFFFFFF", "#FFFFFFFF", "Pinstripes"),
     ("#43AA8BFF", "#0B3C2EFF", "#FFFFFFFF"), ("Crown", "Plain", "#5B2C83FF", "#F2C94CFF")),
    ("Quenzburg SV", "germanic", 77, "_3_2_1_3_1",
     ("#B71C1CFF", "#FFFFFFFF", "#FFFFFFFF", "Sash"), ("#FFFFFFFF", "#B71C1CFF", "#B71C1CFF", "Plain"),
     ("#212121FF", "#9E9E9EFF", "#FFFFFFFF"), ("Shield", "Bicolour", "#B71C1CFF", "#FFFFFFFF")),
    ("Thornbeck Forest", "germanic", 67, "_5_1_1_2_1_A",
     ("#2E7D32FF", "#F1F8E9FF", "#F1F8E9FF", "Pinstripes"), ("#F1F8E9FF", "#2E7D32FF", "#2E7D32FF", "Plain"),
     ("#FF7043FF", "#3E2723FF", "#FFFFFFFF"), ("Diamond", "Cross", "#2E7D32FF", "#F1F8E9FF")),
]

CLUB_KEY_CHARS = str.maketrans({" ": "", "'": ""})


def ascii_key(text):
    plain = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
    return plain.translate(CLUB_KEY_CHARS)


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


# Made-up surnames that happen to be common real ones are not used.
REAL_SURNAMES = {"Hartley", "Hartwell", "Hartfield", "Wickham", "Birchfield", "Birchwood", "Oakley",
                 "Staveley", "Oakham", "Oakfield", "Glenwood", "Marley", "Hollinworth", "Mossley",
                 "Rushworth", "Bramley", "Cromwell", "Elderfield", "Heronby", "Storstad", "Lindberg",
                 "Lindholm", "Nordheim", "Nordstad", "Steinmann", "Steinhofer", "Morellini", "Capelli",
                 "Ferragamo", "Villarino", "Navarro", "Garrido", "Solano", "Rivadero", "Carvalho",
                 "Fournier", "Rochelle", "Nordvik", "Lindheim", "Dalsgård", "Nordrud", "Steinegger",
                 "Brunnhofer", "Waldhofer", "Lindvik", "Storvik", "Eikeland"}


def make_player(rng, flavour, position, level, team_used, used_surnames):
    names = NAMES[flavour]
    while True:
        first = rng.choice(names["first"])
        prefix = rng.choice(names["pre"])
        surname = re.sub(r"(.)\1\1", r"\1\1", prefix + rng.choice(names["suf"]))
        key = ascii_key(surname)
        # Within a side no two players share a given name or a surname stem; no surname twice
        # in the whole database.
        if (key in used_surnames or surname in REAL_SURNAMES or first in team_used
                or prefix in team_used):
            continue
        used_surnames.add(key)
        team_used.update((first, prefix))
        full = first + " " + surname
        break
    profile = PROFILE_OF[position]
    personal = level + rng.randint(-6, 5)
    skills = {}
    for skill in SKILLS:
        value = personal + PROFILES[profile][skill] + rng.randint(-5, 5)
        skills[skill] = clamp(value, 20, 98)
    lo, hi = HEIGHTS[profile]
    height = rng.randint(lo, hi)
    # A footballer's build: around 23 kg/m², heavier for the strong.
    bmi = 22.0 + (skills["strength"] - 60) * 0.04 + rng.uniform(-1.0, 1.0)
    weight = int(round(bmi * (height / 100.0) ** 2))
    hair_style = rng.choices(HAIR_STYLES, HAIR_STYLE_WEIGHTS)[0]
    skin = rng.choices(SKINS, SKIN[flavour])[0]
    dark_skin = SKINS.index(skin) >= 3
    natural = ["Black", "DarkBrown", "Brown"] if dark_skin else ["Brown", "DarkBrown", "Black", "LightYellow", "Yellow"]
    hair_color = rng.choice(natural)
    if rng.random() < 0.06:
        hair_color = rng.choice(["Gray", "White", "Green", "Blue", "Red", "Orange", "LightRed", "DarkBlue"])
    facial = rng.choices(FACIAL, [10, 2, 3, 2])[0]
    facial_color = hair_color if hair_color in ("Brown", "DarkBrown", "Black", "LightYellow", "Yellow", "Gray") else "DarkBrown"
    player = {
        "$type": "PlayerEntry",
        "Name": full,
        "SkinColor": skin,
        "HairStyles": hair_style,
        "HairColor": hair_color,
        "FacialHairStyles": facial,
        "FacialHairColor": facial_color,
        "BootColor": rng.choice(BOOTS),
        "SockAccessoryColor": rng.choices(SOCKS, [6, 2, 1, 2])[0],
        "height": height,
        "weight": weight,
    }
    player.update(skills)
    return key, player


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(data, out, ensure_ascii=False, indent=2)
        out.write("\n")


def main():
    rng = random.Random(SEED)
    if ROOT.exists():
        shutil.rmtree(ROOT)
    used_surnames = set()
    for (name, flavour, level, formation, home, away, keeper, logo) in TEAMS:
        key = ascii_key(name)
        team_path = f"Database/Teams/{key}"
        refs = []
        team_used = set()
        for position in FORMATIONS[formation].split():
            shirt, player = make_player(rng, flavour, position, level, team_used, used_surnames)
            player_path = f"Database/Players/{key}/{shirt}"
            player["team"] = {"$ref": team_path}
            write(ROOT.parent / f"{player_path}.json", player)
            refs.append({"$ref": player_path})
        for kind, kit in (("Home", home), ("Away", away)):
            assert kit[3] in PATTERNS
            write(ROOT / "Kits" / f"{key}_{kind}.json", {
                "$type": "KitEntry",
                "PreviewTexture": "",
                "KitMaterial": f"Kits/Patterns/{kit[3]}",
                "Color1": kit[0],
                "Color2": kit[1],
                "TextColor": kit[2],
                "GKKitMaterial": "Kits/Patterns/Plain",
                "GKColor1": keeper[0],
                "GKColor2": keeper[1],
                "GKTextColor": keeper[2],
            })
        assert logo[0] in LOGOS and logo[1] in FLAGS
        write(ROOT / "Logos" / f"{key}.json", {
            "$type": "LogoEntry",
            "TeamLogoMaterial": f"Logos/{logo[0]}",
            "TeamFlag": f"Flags/{logo[1]}",
            "TeamLogoColor1": logo[2],
            "TeamLogoColor2": logo[3],
        })
        write(ROOT.parent / f"{team_path}.json", {
            "$type": "TeamEntry",
            "TeamName": name,
            "TeamLogo": {"$ref": f"Database/Logos/{key}"},
            "HomeKit": {"$ref": f"Database/Kits/{key}_Home"},
            "AwayKit": {"$ref": f"Database/Kits/{key}_Away"},
            "Players": refs,
            "Formation": formation,
            "IsValid": True,
        })


if __name__ == "__main__":
    main()
