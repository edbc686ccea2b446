"""The module under test comes from the build tree (PYTHONPATH) and the CLI it is compared with
from TSUZURION_CLI, both set by the CTest entry."""
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("TSUZURION_CLI")
    if not path:
        pytest.skip("TSUZURION_CLI is not set (run through ctest)")

    def run(args, text):
        done = subprocess.run([path, *args, "--no-dictionary", "--quiet"], input=text.encode(),
                              capture_output=True, check=False)
        return done.stdout.decode(), done.returncode

    return run
