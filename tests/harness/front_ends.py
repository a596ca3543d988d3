"""The storm's front ends as src/front_ends.toml lists them, for the scripts that go through
every one of them: the floors check, the proof and make test."""

import dataclasses
import pathlib
import tomllib

LIST = pathlib.Path(__file__).resolve().parents[2] / "src" / "front_ends.toml"
# How a front end's frames are made (tests/proof/check_frames.py).
PROOFS = ("xvfb", "wine", "plain", "browser")


@dataclasses.dataclass(frozen=True)
class FrontEnd:
    name: str
    proof: str
    presets: tuple
    folder: str | None = None
    floors: tuple = ()


def front_ends(path=LIST):
    """The front ends in the list's order; ValueError for a table the scripts cannot use."""
    with open(path, "rb") as f:
        tables = tomllib.load(f).get("front_end", [])
    found = []
    for table in tables:
        try:
            front_end = FrontEnd(name=table["name"], proof=table["proof"],
                                 presets=tuple(table["presets"]), folder=table.get("folder"),
                                 floors=tuple(table.get("floors", ())))
        except KeyError as missing:
            raise ValueError(f"{path}: a front end without {missing}") from None
        if front_end.proof not in PROOFS:
            raise ValueError(f"{path}: {front_end.name}: no proof {front_end.proof!r}; "
                             f"one of {', '.join(PROOFS)}")
        if front_end.floors and not front_end.folder:
            raise ValueError(f"{path}: {front_end.name}: floors without a folder")
        found.append(front_end)
    names = [f.name for f in found]
    if len(set(names)) != len(names):
        raise ValueError(f"{path}: a name twice among {', '.join(names)}")
    return found


def proof_presets(path=LIST):
    """The presets whose builds make frames of the proof, each once, in the list's order."""
    return list(dict.fromkeys(p for f in front_ends(path) for p in f.presets))
