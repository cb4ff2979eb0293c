"""The strings of an ELF file's dynamic section, as readelf shows them."""
import subprocess


def dynamic_strings(path, *tags):
    """The values of the dynamic entries with these tags (NEEDED, RUNPATH,
    RPATH), in their order in the file."""
    out = subprocess.run(["readelf", "-d", str(path)], capture_output=True, text=True,
                         check=True).stdout
    return [line.split("[", 1)[1].rsplit("]", 1)[0] for line in out.splitlines()
            if any(f"({tag})" in line for tag in tags)]
